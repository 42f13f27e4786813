// TFtpClient over one libcurl easy handle; see FtpClient.h.
#include "FtpClient.h"

#include <curl/curl.h>

#include <exception>
#include <mutex>
#include <new>
#include <optional>

namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool IsV6Character(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

// A host as it goes into the URL: a plain name, or an IPv6 address in brackets.
std::string UrlHost(const std::string& host)
{
    bool v6 = host.find(':') != std::string::npos;
    for (char c : host) {
        if (v6 ? !IsV6Character(c) : !IsHostCharacter(c))
            throw EFtpError("Invalid host name: " + host);
    }
    if (host.empty()) throw EFtpError("Host Lookup Failed");
    return v6 ? "[" + host + "]" : host;
}

// Escapes every segment of a folder path so that curl sends it unchanged: blanks, "#", "?",
// ";" and "%" are escaped, and "." is too, so that "." and ".." segments are not folded away.
std::string UrlPath(CURL* curl, const std::string& folder)
{
    std::string url;
    size_t start = 0;
    if (!folder.empty() && folder[0] == '/') {
        url = "%2F"; // an absolute path: curl's CWD then starts at "/"
        start = 1;
    }
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        const std::string segment = folder.substr(start, slash - start);
        char* escaped = curl_easy_escape(curl, segment.data(), static_cast<int>(segment.size()));
        if (!escaped) throw std::bad_alloc();
        for (const char* p = escaped; *p; ++p) {
            if (*p == '.')
                url += "%2E";
            else
                url += *p;
        }
        curl_free(escaped);
        if (slash == folder.size()) break;
        url += '/';
        start = slash + 1;
    }
    // The folder passed always ends in "/"; one more makes curl CWD to the whole folder text
    // and then send LIST without an argument.
    return url + "/";
}

bool IsRefusal(long code) { return code >= 301 && code <= 599; }

} // namespace

void CheckCommandText(std::string_view what, std::string_view text)
{
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw EFtpError(std::string(what) + " must not contain line breaks or NUL characters");
}

TSiteAddress ParseSiteAddress(std::string_view site)
{
    const auto invalid = [&](const char* what) { return EFtpError(what + std::string(site)); };
    TSiteAddress address;
    std::optional<std::string_view> portText;
    if (!site.empty() && site.front() == '[') {
        const size_t close = site.find(']');
        if (close == std::string_view::npos) throw invalid("Invalid host name: ");
        address.Host = site.substr(1, close - 1);
        const std::string_view rest = site.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') throw invalid("Invalid host name: ");
        if (!rest.empty()) portText = rest.substr(1);
    } else {
        const size_t colon = site.find(':');
        // With two colons or more and no brackets it is a bare IPv6 address.
        const bool oneColon =
            colon != std::string_view::npos && site.find(':', colon + 1) == std::string_view::npos;
        address.Host = oneColon ? site.substr(0, colon) : site;
        if (oneColon) portText = site.substr(colon + 1);
    }
    if (portText) {
        int port = 0;
        for (char c : *portText) {
            if (c < '0' || c > '9' || port > 65535) throw invalid("Invalid port number in ");
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) throw invalid("Invalid port number in ");
        address.Port = port;
        address.HasPort = true;
    }
    return address;
}

struct TFtpClient::Impl {
    TFtpLogin login;
    TFtpTimeouts timeouts;
    const std::atomic<bool>* abort = nullptr;
    CurlHandle curl{nullptr, curl_easy_cleanup};
    std::string baseUrl;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // What the last exchange looked like, to tell failures apart.
    std::string lastReply;
    std::string lastCommand;
    bool loggedIn = false;
    bool dataArrived = false;

    // The listing in progress.
    const std::function<void(std::string_view)>* onLine = nullptr;
    std::string partialLine;
    size_t listedBytes = 0;
    std::exception_ptr callbackError;

    static size_t OnData(char* data, size_t size, size_t count, void* self);
    static size_t OnReply(char* data, size_t size, size_t count, void* self);
    static int OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);

    void Setup();
    CURLcode Perform(const std::string& folder);
    [[noreturn]] void Fail(CURLcode code, long response);
};

size_t TFtpClient::Impl::OnData(char* data, size_t size, size_t count, void* self)
{
    auto* impl = static_cast<Impl*>(self);
    const size_t bytes = size * count;
    impl->dataArrived = true;
    impl->listedBytes += bytes;
    try {
        if (impl->listedBytes > kMaxListingBytes)
            throw EFtpError("The folder listing is larger than 256 MiB");
        std::string_view chunk(data, bytes);
        size_t start = 0;
        for (size_t lf = chunk.find('\n'); lf != std::string_view::npos;
             lf = chunk.find('\n', start)) {
            impl->partialLine.append(chunk.substr(start, lf - start));
            (*impl->onLine)(impl->partialLine);
            impl->partialLine.clear();
            start = lf + 1;
        }
        impl->partialLine.append(chunk.substr(start));
    } catch (...) {
        impl->callbackError = std::current_exception();
        return 0; // makes curl end the transfer
    }
    return bytes;
}

size_t TFtpClient::Impl::OnReply(char* data, size_t size, size_t count, void* self)
{
    auto* impl = static_cast<Impl*>(self);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty()) {
        impl->lastReply = line;
        if (line.rfind("230", 0) == 0) impl->loggedIn = true;
    }
    return size * count;
}

// Called by curl during every wait, so an abort takes effect within a fraction of a second.
int TFtpClient::Impl::OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* impl = static_cast<Impl*>(self);
    return impl->abort && impl->abort->load() ? 1 : 0;
}

// Only the command word is kept: arguments (the password above all) are never stored.
int TFtpClient::Impl::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    if (type == CURLINFO_HEADER_OUT) {
        std::string_view text(data, size);
        auto* impl = static_cast<Impl*>(self);
        impl->lastCommand = std::string(text.substr(0, text.find_first_of(" \r\n")));
    }
    return 0;
}

void TFtpClient::Impl::Setup()
{
    InitCurlOnce();
    curl.reset(curl_easy_init());
    if (!curl) throw EFtpError("Could not start the FTP client");

    CheckCommandText("The host", login.Host);
    CheckCommandText("The user name", login.User);
    CheckCommandText("The password", login.Password);
    CheckCommandText("The proxy", login.Proxy);

    const TSiteAddress site = ParseSiteAddress(login.Host);
    std::string user = login.User;
    std::string host = UrlHost(site.Host);
    long port = site.Port;
    if (!login.Proxy.empty()) {
        user += "@" + login.Host;
        host = UrlHost(login.Proxy);
        port = login.ProxyPort;
        if (port < 1 || port > 65535)
            throw EFtpError("Invalid proxy port: " + std::to_string(port));
    }
    baseUrl = "ftp://" + host + ":" + std::to_string(port) + "/";

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, login.Password.c_str());
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeouts.Connect);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeouts.Reply);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeouts.Stall);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Impl::OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Impl::OnReply);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Impl::OnDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (abort) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Impl::OnTransferInfo);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
}

CURLcode TFtpClient::Impl::Perform(const std::string& folder)
{
    CURL* c = curl.get();
    const std::string url = baseUrl + UrlPath(c, folder);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    errorBuffer[0] = '\0';
    lastReply.clear();
    lastCommand.clear();
    dataArrived = false;
    partialLine.clear();
    listedBytes = 0;
    callbackError = nullptr;
    return curl_easy_perform(c);
}

void TFtpClient::Impl::Fail(CURLcode code, long response)
{
    if (callbackError) std::rethrow_exception(callbackError);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw EFtpError("Host Lookup Failed");
    case CURLE_ABORTED_BY_CALLBACK:
        throw EFtpError("The scan was aborted");
    case CURLE_COULDNT_CONNECT:
        throw EFtpError(lastReply.empty() ? "Connection Failed" : "Data Connection Failed");
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        if (!lastReply.empty()) throw EFtpError(lastReply);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        if (IsRefusal(response) && !lastReply.empty()) throw EFtpError(lastReply);
        if (lastReply.empty() || !loggedIn)
            throw EFtpError("Timed out connecting to the server and logging in (" +
                            std::to_string(timeouts.Connect) + " s)");
        if (dataArrived || lastCommand == "LIST")
            throw EFtpError("The folder listing stalled (no data for " +
                            std::to_string(timeouts.Stall) + " s)");
        throw EFtpError("Timed out waiting for the server's reply" +
                        (lastCommand.empty() ? std::string() : " to " + lastCommand) + " (" +
                        std::to_string(timeouts.Reply) + " s)");
    default:
        break;
    }
    if (IsRefusal(response) && !lastReply.empty()) throw EFtpError(lastReply);
    throw EFtpError(errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(code));
}

TFtpClient::TFtpClient(TFtpLogin login, TFtpTimeouts timeouts, const std::atomic<bool>* Abort)
    : impl_(std::make_unique<Impl>())
{
    impl_->abort = Abort;
    impl_->login = std::move(login);
    impl_->timeouts = timeouts;
    impl_->Setup();
}

TFtpClient::~TFtpClient() = default;

bool TFtpClient::List(const std::string& folder,
                      const std::function<void(std::string_view)>& onLine)
{
    return ListWith(nullptr, folder, onLine);
}

bool TFtpClient::ListRecursive(const std::string& folder,
                               const std::function<void(std::string_view)>& onLine)
{
    return ListWith("LIST -R", folder, onLine);
}

bool TFtpClient::HasLoggedIn() const { return impl_->loggedIn; }

bool TFtpClient::ListWith(const char* command, const std::string& folder,
                          const std::function<void(std::string_view)>& onLine)
{
    CheckCommandText("A folder path", folder);
    Impl& impl = *impl_;
    impl.onLine = &onLine;
    CURL* c = impl.curl.get();
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, command);

    CURLcode code = impl.Perform(folder);
    long response = 0;
    long connects = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &connects);
    // A server may drop a connection that sat idle between two folders: reconnect once,
    // provided nothing of this listing has been handed on yet.
    const bool dropped = code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR ||
                         code == CURLE_GOT_NOTHING || code == CURLE_FTP_WEIRD_SERVER_REPLY ||
                         response == 421;
    if (code != CURLE_OK && dropped && connects == 0 && !impl.dataArrived && !impl.callbackError) {
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        code = impl.Perform(folder);
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 0L);
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    }

    if (code == CURLE_OK) {
        if (IsRefusal(response)) return false; // e.g. 450: curl reports success without data
        if (!impl.partialLine.empty()) onLine(impl.partialLine);
        return true;
    }
    // The listing or its data connection refused with a reply code: the folder is empty.
    const bool listingRefused = code == CURLE_FTP_COULDNT_RETR_FILE ||
                                code == CURLE_FTP_WEIRD_PASV_REPLY ||
                                code == CURLE_FTP_PORT_FAILED || code == CURLE_FTP_CANT_GET_HOST;
    if (listingRefused && IsRefusal(response) && !impl.callbackError) return false;
    impl.Fail(code, response);
}
