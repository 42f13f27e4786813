// The cPanel quota; see CpanelQuota.h.
#include "CpanelQuota.h"

#include "FtpError.h"
#include "FtpTls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <curl/curl.h>

#include <cmath>
#include <memory>

namespace {

constexpr const char* kQuotaCall = "/execute/Quota/get_quota_info";
constexpr size_t kMaxAnswerBytes = 1 << 20; // UAPI answers in a few hundred bytes
constexpr double kMebibyte = 1024.0 * 1024.0;
constexpr double kLargestBytes = 9.2e18; // below 2^63

struct TFreeCurl {
    void operator()(CURL* Curl) const { curl_easy_cleanup(Curl); }
};
struct TFreeUrl {
    void operator()(CURLU* Url) const { curl_url_cleanup(Url); }
};

// A figure as UAPI writes it, a number or a text of one ("0.04"); none for any other, or one
// no account has.
std::optional<double> Figure(const QJsonValue& Value)
{
    bool ok = Value.isDouble();
    const double figure = ok ? Value.toDouble() : Value.toString().toDouble(&ok);
    if (!ok || !std::isfinite(figure) || figure < 0) return std::nullopt;
    return figure;
}

std::optional<int64_t> Bytes(const QJsonValue& Value, double Unit)
{
    const std::optional<double> figure = Figure(Value);
    if (!figure || *figure * Unit > kLargestBytes) return std::nullopt;
    return int64_t(std::llround(*figure * Unit));
}

// The host of an https address, for the certificate's name; empty for any other address.
std::string HttpsHost(const std::string& Address)
{
    const std::unique_ptr<CURLU, TFreeUrl> url(curl_url());
    char* scheme = nullptr;
    char* host = nullptr;
    std::string named;
    if (url && curl_url_set(url.get(), CURLUPART_URL, Address.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        std::string(scheme) == "https" &&
        curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK)
        named = host;
    curl_free(scheme);
    curl_free(host);
    if (named.size() > 1 && named.front() == '[') named = named.substr(1, named.size() - 2);
    return named;
}

size_t TakeAnswer(char* Data, size_t Size, size_t Count, void* Into)
{
    auto* answer = static_cast<std::string*>(Into);
    if (answer->size() + Size * Count > kMaxAnswerBytes) return 0;
    answer->append(Data, Size * Count);
    return Size * Count;
}

int Progress(void* Stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const std::atomic<bool>*>(Stop);
    return stop && stop->load() ? 1 : 0;
}

} // namespace

std::string DefaultCpanelAddress(const std::string& Host)
{
    const bool v6 = Host.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + Host + "]" : Host) + ":2083";
}

TCpanelAnswer ReadCpanelAnswer(std::string_view Json)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(Json.data(), qsizetype(Json.size())));
    const QJsonObject answer = document.object();
    if (!document.isObject() || !answer.contains("status"))
        return {std::nullopt, "The control panel's answer is not UAPI's"};
    if (answer["status"].toInt() != 1) {
        QStringList errors;
        for (const QJsonValue error : answer["errors"].toArray())
            errors << error.toString();
        return {std::nullopt, errors.isEmpty() ? std::string("The control panel refused the call")
                                               : errors.join("; ").toStdString()};
    }
    const QJsonObject data = answer["data"].toObject();
    TSiteQuota quota;
    quota.Source = "cpanel";
    quota.Used = Bytes(data["megabytes_used"], kMebibyte);
    const std::optional<int64_t> limit = Bytes(data["megabyte_limit"], kMebibyte);
    if (!quota.Used || !limit) return {std::nullopt, "The control panel's answer holds no quota"};
    // A limit of 0 is none.
    if (*limit > 0) {
        quota.Limit = limit;
        quota.Free = std::max<int64_t>(*limit - *quota.Used, 0);
    }
    quota.InodesUsed = Bytes(data["inodes_used"], 1);
    if (const std::optional<int64_t> inodes = Bytes(data["inode_limit"], 1); inodes && *inodes > 0)
        quota.InodesLimit = inodes;
    return {quota, ""};
}

TSiteQuota AskCpanelQuota(const TCpanelRequest& Request, const std::atomic<bool>* Stop)
{
    const std::string host = HttpsHost(Request.Address);
    if (host.empty())
        throw EScanError("The control panel's address must be https://: " + Request.Address);
    std::string address = Request.Address;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    address += kQuotaCall;

    const std::unique_ptr<CURL, TFreeCurl> curl(curl_easy_init());
    if (!curl) throw EScanError("Could not start a request to the control panel");
    CURL* handle = curl.get();
    std::string answer;
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    // The login goes to this address alone: never over plain text, never to a redirect.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_PROXY, ""); // as the scan, never the environment's proxy
    curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(handle, CURLOPT_USERNAME, Request.User.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, Request.Password.c_str());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, Request.TimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &TakeAnswer);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, Stop);
    TCertificateCheck certificate(host, Request.TrustedFingerprint);
    certificate.ApplyTo(handle);

    const CURLcode code = curl_easy_perform(handle);
    if (!certificate.Refusal().empty())
        throw ECertificateError("The control panel's TLS certificate is not trusted (" +
                                    certificate.Refusal() + "); its fingerprint is " +
                                    certificate.Fingerprint(),
                                certificate.Fingerprint());
    if (code == CURLE_ABORTED_BY_CALLBACK) throw EScanError(kScanAbortedText);
    if (code != CURLE_OK)
        throw EScanError("The control panel could not be asked: " +
                         std::string(error[0] ? error : curl_easy_strerror(code)));
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    const TCpanelAnswer read = ReadCpanelAnswer(answer);
    if (status != 200 && !read.Quota)
        throw EScanError("The control panel refused the call (HTTP " + std::to_string(status) +
                         ")" + (read.Refusal.empty() ? "" : ": " + read.Refusal));
    if (!read.Quota) throw EScanError(read.Refusal);
    return *read.Quota;
}
