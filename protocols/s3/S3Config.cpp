// Finding an S3 bucket's endpoint, region and keys; see S3Config.h.
#include "S3Config.h"

#include "S3Error.h"
#include "TextRules.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using TSection = std::map<std::string, std::string>;

// One section of an AWS file, its keys in lower case. A line indented under a key belongs to
// a nested setting (the config file's "s3 =" block), which is not this section's own.
TSection SectionOf(const std::string& Path, const std::string& Wanted)
{
    // A file that cannot be opened yields no lines, so a missing file gives an empty section, the
    // same as one without the wanted header.
    TSection section;
    std::ifstream file(Path);
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        const std::string text = TrimText(line);
        // A comment is recognised only at the start of a line: a "#" or ";" after a value stays
        // part of that value.
        if (text.empty() || text[0] == '#' || text[0] == ';') continue;
        if (text.front() == '[' && text.back() == ']') {
            inside = TrimText(text.substr(1, text.size() - 2)) == Wanted;
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them: "key = ab=cd" gives
        // "ab=cd". The indent test needs the untrimmed line, which cannot be empty here because
        // its trimmed text is not.
        const size_t equals = text.find('=');
        if (!inside || line[0] == ' ' || line[0] == '\t' || equals == std::string::npos) continue;
        // A key given twice keeps its last value, also when the section's header appears twice in
        // the file.
        section[AsciiLower(TrimText(text.substr(0, equals)))] = TrimText(text.substr(equals + 1));
    }
    return section;
}

// A key that is present but empty counts as absent, so callers go on to their next source.
std::optional<std::string> ValueOf(const TSection& Section, const char* Key)
{
    const auto found = Section.find(Key);
    if (found == Section.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

bool IsAwsHost(const std::string& Host)
{
    // The size must exceed the suffix's, so the bare suffix with no host label before it does not
    // count.
    const std::string suffix = ".amazonaws.com";
    return Host.size() > suffix.size() &&
           Host.compare(Host.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The host of "scheme://host[:port][/path]".
std::string HostOf(const std::string& Url)
{
    // Without a "/" after the host, the subtraction still gives a count past the end, and substr
    // takes the rest. A bracketed IPv6 host is kept whole, since its own colons would cut it
    // short.
    const size_t start = Url.find("://") + 3;
    std::string host = Url.substr(start, Url.find('/', start) - start);
    if (host.front() != '[') host = host.substr(0, host.find(':'));
    return host;
}

} // namespace

TEnvironment ProcessEnvironment()
{
    return [](const char* Name) -> std::optional<std::string> {
        const char* value = std::getenv(Name);
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
}

std::string TS3Config::BucketUrl() const
{
    if (PathStyle) return Endpoint + "/" + Bucket + "/";
    const size_t host = Endpoint.find("://") + 3;
    return Endpoint.substr(0, host) + Bucket + "." + Endpoint.substr(host) + "/";
}

TS3Config S3ConfigFor(const TLogin& Login, const TEnvironment& Environment)
{
    const std::string home = Environment("HOME").value_or("");
    const std::string profile =
        !Login.Profile.empty() ? Login.Profile : Environment("AWS_PROFILE").value_or("default");
    // The config file heads a profile's section "[profile name]", except "[default]"; the
    // credentials file uses the bare name for both.
    const TSection config =
        SectionOf(Environment("AWS_CONFIG_FILE").value_or(home + "/.aws/config"),
                  profile == "default" ? profile : "profile " + profile);
    const TSection credentials = SectionOf(
        Environment("AWS_SHARED_CREDENTIALS_FILE").value_or(home + "/.aws/credentials"), profile);

    TS3Config s3;
    s3.Bucket = Login.Host;
    s3.TrustedFingerprint = Login.TrustedFingerprint;
    s3.Region = Environment("AWS_REGION")
                    .value_or(Environment("AWS_DEFAULT_REGION")
                                  .value_or(ValueOf(config, "region").value_or(s3.Region)));

    std::string endpoint = Login.Endpoint;
    for (const char* name : {"AWS_ENDPOINT_URL_S3", "AWS_ENDPOINT_URL"})
        if (endpoint.empty()) endpoint = Environment(name).value_or("");
    if (endpoint.empty()) endpoint = ValueOf(config, "endpoint_url").value_or("");
    // The region must be settled before this line, as the default host is built from it.
    if (endpoint.empty()) endpoint = "https://s3." + s3.Region + ".amazonaws.com";
    // Without "://", find gives npos and adding 3 wraps to 2, so the scheme is at most two
    // characters and is refused below.
    const std::string scheme = AsciiLower(endpoint.substr(0, endpoint.find("://") + 3));
    if (scheme != "http://" && scheme != "https://")
        throw ES3Error("The S3 endpoint must be an http:// or https:// URL: " + endpoint);
    // BucketUrl adds its own slashes, so those at the end go first.
    while (endpoint.back() == '/')
        endpoint.pop_back();
    s3.Endpoint = endpoint;
    // A bucket name with dots would not match the certificate of AWS's "*.s3..." hosts.
    s3.PathStyle = !IsAwsHost(HostOf(endpoint)) || s3.Bucket.find('.') != std::string::npos;

    // The file that has the access key also supplies the secret and the token, so that parts of
    // two logins are never mixed.
    const auto fromProfile = [&]() {
        for (const TSection* file : {&credentials, &config})
            if (const auto key = ValueOf(*file, "aws_access_key_id")) {
                s3.AccessKey = *key;
                s3.SecretKey = ValueOf(*file, "aws_secret_access_key").value_or("");
                s3.SessionToken = ValueOf(*file, "aws_session_token").value_or("");
                return true;
            }
        return false;
    };
    const auto fromEnvironment = [&]() {
        const auto key = Environment("AWS_ACCESS_KEY_ID");
        if (!key) return false;
        s3.AccessKey = *key;
        s3.SecretKey = Environment("AWS_SECRET_ACCESS_KEY").value_or("");
        s3.SessionToken = Environment("AWS_SESSION_TOKEN").value_or("");
        return true;
    };
    // An access key without its secret signs nothing: a user name left in the dialog alone is
    // no login, and the keys come from elsewhere.
    if (!Login.User.empty() && !Login.Password.empty()) {
        s3.AccessKey = Login.User;
        s3.SecretKey = Login.Password;
    } else if (!Login.Profile.empty()) {
        // The second source is asked only when the first has no access key. When neither has one,
        // AccessKey stays empty.
        fromProfile() || fromEnvironment();
    } else {
        fromEnvironment() || fromProfile();
    }
    return s3;
}
