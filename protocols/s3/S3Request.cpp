// A ListObjectsV2 page request; see S3Request.h.
#include "S3Request.h"

#include "FtpError.h"
#include "S3Error.h"

namespace {

// A GET has no body; S3 wants the hash of what it signs said in a header of its own.
constexpr const char* kEmptyBodyHash =
    "x-amz-content-sha256: e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// A query value as AWS's signature has it: every byte but A-Z, a-z, 0-9 and "-._~" escaped,
// so that the query sent and the one signed are the same text.
std::string QueryValue(const std::string& Text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : Text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

} // namespace

TS3Request::TS3Request(const TS3Config& Config, TScanTimeouts Timeouts,
                       const std::atomic<bool>* Stop)
    : Config(Config), Stop(Stop), Curl(curl_easy_init(), &curl_easy_cleanup),
      Headers(nullptr, &curl_slist_free_all)
{
    CURL* curl = Curl.get();
    if (!curl) throw std::bad_alloc();
    curl_easy_setopt(curl, CURLOPT_PRIVATE, this);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, ErrorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The service is reached directly: a proxy of the environment would see the listing.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, Timeouts.Connect);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, Timeouts.Reply);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TS3Request::OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TS3Request::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_slist* headers = curl_slist_append(nullptr, kEmptyBodyHash);
    if (!Config.AccessKey.empty()) {
        const std::string sigv4 = "aws:amz:" + Config.Region + ":s3";
        curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, sigv4.c_str());
        curl_easy_setopt(curl, CURLOPT_USERNAME, Config.AccessKey.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, Config.SecretKey.c_str());
        if (!Config.SessionToken.empty())
            headers = curl_slist_append(headers,
                                        ("x-amz-security-token: " + Config.SessionToken).c_str());
    }
    Headers.reset(headers);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (Config.BucketUrl().rfind("https://", 0) == 0) {
        const std::string url = Config.BucketUrl();
        const size_t host = url.find("://") + 3;
        std::string name = url.substr(host, url.find('/', host) - host);
        name = name.front() == '[' ? name.substr(1, name.find(']') - 1)
                                   : name.substr(0, name.find(':'));
        Certificate.emplace(name, Config.TrustedFingerprint);
        Certificate->ApplyTo(curl);
    }
}

TS3Request::~TS3Request() = default;

void TS3Request::Begin(const std::string& Prefix, bool Delimited)
{
    ListedPrefix = Prefix;
    this->Delimited = Delimited;
    Token.clear();
    Prepare();
}

void TS3Request::Continue(const std::string& Token)
{
    this->Token = Token;
    Prepare();
}

// The parameters in the order of their names, as the signature sorts them.
void TS3Request::Prepare()
{
    std::string query;
    if (!Token.empty()) query += "continuation-token=" + QueryValue(Token) + "&";
    if (Delimited) query += "delimiter=%2F&";
    query += "encoding-type=url&list-type=2&prefix=" + QueryValue(ListedPrefix);
    Url = Config.BucketUrl() + "?" + query;
    curl_easy_setopt(Curl.get(), CURLOPT_URL, Url.c_str());
    Reader = std::make_unique<TS3PageReader>();
    ErrorText[0] = '\0';
}

TS3Answer TS3Request::Perform() { return Finish(curl_easy_perform(Curl.get())); }

size_t TS3Request::OnData(char* Bytes, size_t Size, size_t Count, void* Self)
{
    auto* request = static_cast<TS3Request*>(Self);
    request->Reader->Feed(Bytes, Size * Count); // a fault is told once the answer is in
    return Size * Count;
}

int TS3Request::OnProgress(void* Self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* request = static_cast<TS3Request*>(Self);
    return request->Stop && request->Stop->load() ? 1 : 0;
}

void TS3Request::Fail(const std::string& Why) const
{
    throw ES3Error(Why + " (bucket \"" + Config.Bucket + "\" at " + Config.Endpoint + ")");
}

TS3Answer TS3Request::Finish(CURLcode Code)
{
    if (Code == CURLE_ABORTED_BY_CALLBACK) throw ES3Error(kScanAbortedText);
    if (Certificate && !Certificate->Refusal().empty())
        throw ECertificateError("The server's TLS certificate is not trusted (" +
                                    Certificate->Refusal() + "); its fingerprint is " +
                                    Certificate->Fingerprint(),
                                Certificate->Fingerprint());
    if (Code != CURLE_OK)
        Fail(std::string("The S3 service could not be reached: ") +
             (ErrorText[0] ? ErrorText : curl_easy_strerror(Code)));
    long status = 0;
    curl_easy_getinfo(Curl.get(), CURLINFO_RESPONSE_CODE, &status);
    TS3Answer answer;
    const bool read = Reader->Finish(answer.Listed);
    if (status == 200 && read && answer.Listed.ErrorCode.empty()) return answer;
    if (status == 200) {
        answer.Outcome = TS3Answer::Unreadable;
        answer.Text = "The listing of \"" + ListedPrefix + "\" could not be read: " +
                      (read ? "an <Error> in place of a listing" : Reader->Fault());
        return answer;
    }
    const std::string& code = answer.Listed.ErrorCode;
    const std::string said = read && !code.empty() ? code + ": " + answer.Listed.ErrorMessage
                                                   : "HTTP " + std::to_string(status);
    // A prefix the keys may not list is a folder that cannot be read; every other refusal is
    // the whole bucket's.
    if (code == "AccessDenied") {
        answer.Outcome = TS3Answer::Refused;
        answer.Text = said;
        return answer;
    }
    if (code == "NoSuchBucket") Fail("There is no such bucket: " + said);
    // Temporary keys whose token has run out are turned down with 400, not 403.
    const bool keys = status == 401 || status == 403 || code == "ExpiredToken" ||
                      code == "InvalidToken" || code == "TokenRefreshRequired";
    if (keys) Fail("The S3 service refused the keys: " + said);
    Fail("The S3 service failed to list \"" + ListedPrefix + "\": " + said);
}
