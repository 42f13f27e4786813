// TFtpClient: libcurl connects and logs in; the listing exchange on that connection is our own,
// so that commands can go out together instead of one round trip each.
#include "FtpClient.h"

#include "FtpReplies.h"
#include "FtpSocket.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>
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


namespace {

// The connection went away while it sat idle between two listings.
struct TDropped {};

std::string Seconds(long seconds) { return " (" + std::to_string(seconds) + " s)"; }

// What holding a listed line costs whoever keeps it: an empty line is not free. The bound on
// a listing counts this, so that a listing of bare line ends stays within it too.
size_t LineCost(std::string_view line) { return line.size() + sizeof(std::string); }

// The most a reply to a command, or one line of a STAT listing, may take up.
constexpr size_t kMaxReplyBytes = size_t(1) << 20;

// How long the end of a scan waits for the server to answer QUIT.
constexpr auto kGoodbyeWait = std::chrono::seconds(2);

} // namespace

struct TFtpClient::Impl {
    TFtpLogin login;
    TFtpTimeouts timeouts;
    const std::atomic<bool>* abort = nullptr;
    std::string baseUrl;
    std::string curlUser;

    // The login, done by curl.
    CurlHandle curl{nullptr, curl_easy_cleanup};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string lastReply;
    std::string lastCommand;
    bool loggedIn = false;

    // The logged-in control connection, once curl has handed it over.
    curl_socket_t control = CURL_SOCKET_BAD;
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    std::string entryPath; // the login folder, where relative paths start
    bool changedFolder = false; // a CWD has taken the connection away from the login folder
    bool typeSet = false;
    bool epsvRefused = false; // the server wants PASV: ask for it first from then on
    TFtpReplyReader replies;
    bool anyReplyThisListing = false;
    // Whether "STAT ." answers with the same lines as LIST here: it then lists a folder in one
    // round trip on the control connection, without a data connection.
    enum class TStatListing { Untried, Trusted, Refused } statListing = TStatListing::Refused;
    int statCode = 0; // the reply code of a trusted STAT listing

    static size_t OnReply(char* data, size_t size, size_t count, void* self);
    static int OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);

    void Setup();
    void Connect();
    void Disconnect();
    [[noreturn]] void Fail(CURLcode code, long response);

    bool Exchange(const char* command, const std::string& folder,
                  const std::function<void(std::string_view)>& onLine);
    void Send(const std::string& commands);
    TFtpReply ReadReply(const char* command);
    bool ReceiveControl(); // false at the end of the connection
    [[noreturn]] void ConnectionLost();
    bool ReceiveMore(TClock::time_point deadline); // false when nothing came by then
    bool TransferListing(const char* command, int port,
                         const std::function<void(std::string_view)>& onLine);
    std::string ChangeFolderCommands(const std::string& folder);
    void ReadChangeFolderReplies(const std::string& folder);
    std::optional<int> StatExchange(const std::string& folder, int expectedCode,
                                    const std::function<void(std::string_view)>& onLine);
    void StartBatch();
    std::string_view ReadStatLine();
    bool ListAndTryStat(const std::string& folder,
                        const std::function<void(std::string_view)>& onLine);
};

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
    CheckCommandText("The host", login.Host);
    CheckCommandText("The user name", login.User);
    CheckCommandText("The password", login.Password);
    CheckCommandText("The proxy", login.Proxy);

    const TSiteAddress site = ParseSiteAddress(login.Host);
    curlUser = login.User;
    std::string host = UrlHost(site.Host);
    long port = site.Port;
    if (!login.Proxy.empty()) {
        curlUser += "@" + login.Host;
        host = UrlHost(login.Proxy);
        port = login.ProxyPort;
        if (port < 1 || port > 65535)
            throw EFtpError("Invalid proxy port: " + std::to_string(port));
    }
    baseUrl = "ftp://" + host + ":" + std::to_string(port) + "/";
}

// Lets curl connect and log in (greeting, USER, PASS, PWD), then takes over its connection.
void TFtpClient::Impl::Connect()
{
    InitCurlOnce();
    curl.reset(curl_easy_init());
    if (!curl) throw EFtpError("Could not start the FTP client");
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, baseUrl.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, curlUser.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, login.Password.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeouts.Connect);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeouts.Reply);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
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
    errorBuffer[0] = '\0';
    lastReply.clear();
    lastCommand.clear();
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        long response = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
        Fail(code, response);
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    const char* entry = nullptr;
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket);
    curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    peerLength = sizeof peer;
    if (socket == CURL_SOCKET_BAD ||
        getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        throw EFtpError("Connection Failed");
    control = socket;
    entryPath = entry ? entry : "";
    if (entryPath.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        entryPath.clear(); // never sent: a relative path then needs a fresh login (ListWith)
    typeSet = false;
    changedFolder = false;
    replies.Clear();
}

// Closes the control connection without the goodbye, for a connection in an unknown state.
void TFtpClient::Impl::Disconnect()
{
    if (control != CURL_SOCKET_BAD) shutdown(control, SHUT_RDWR); // curl's QUIT then fails at once
    control = CURL_SOCKET_BAD;
    curl.reset();
}

void TFtpClient::Impl::Fail(CURLcode code, long response)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw EFtpError("Host Lookup Failed");
    case CURLE_ABORTED_BY_CALLBACK:
        throw EFtpError("The scan was aborted");
    case CURLE_COULDNT_CONNECT:
        throw EFtpError("Connection Failed");
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        if (!lastReply.empty()) throw EFtpError(lastReply);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        if (IsRefusal(response) && !lastReply.empty()) throw EFtpError(lastReply);
        throw EFtpError("Timed out connecting to the server and logging in" +
                        Seconds(timeouts.Connect));
    default:
        break;
    }
    if (IsRefusal(response) && !lastReply.empty()) throw EFtpError(lastReply);
    throw EFtpError(errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(code));
}

void TFtpClient::Impl::Send(const std::string& commands)
{
    const auto deadline = TClock::now() + std::chrono::seconds(timeouts.Reply);
    if (!SendAll(control, commands, deadline, abort)) ConnectionLost();
}

// The connection is gone: dropped while idle if nothing of this listing has been answered yet
// (ListWith then logs in again), else an error.
void TFtpClient::Impl::ConnectionLost()
{
    if (!anyReplyThisListing) throw TDropped{};
    throw EFtpError("The server closed the connection");
}

bool TFtpClient::Impl::ReceiveMore(TClock::time_point deadline)
{
    pollfd fd{control, POLLIN, 0};
    if (!WaitReady(&fd, 1, deadline, abort)) return false;
    if (!ReceiveControl()) ConnectionLost();
    return true;
}

// Reads more of the control connection; false when the server has closed it.
bool TFtpClient::Impl::ReceiveControl()
{
    char buffer[65536];
    while (true) {
        const ssize_t got = recv(control, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            replies.Feed(std::string_view(buffer, static_cast<size_t>(got)));
            // Lines are handed on as they end, so only one line or one reply collects here.
            if (replies.Unread() > kMaxReplyBytes)
                throw EFtpError("The server's reply is longer than 1 MiB");
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

TFtpReply TFtpClient::Impl::ReadReply(const char* command)
{
    const auto deadline = TClock::now() + std::chrono::seconds(timeouts.Reply);
    while (true) {
        if (std::optional<TFtpReply> reply = replies.Next()) {
            // A server that dropped an idle connection may say so with 421 first.
            if (reply->Code == 421 && !anyReplyThisListing) throw TDropped{};
            anyReplyThisListing = true;
            return *reply;
        }
        if (!ReceiveMore(deadline))
            throw EFtpError(std::string("Timed out waiting for the server's reply to ") + command +
                            Seconds(timeouts.Reply));
    }
}

// The commands that change to folder: relative paths start at the login folder.
std::string TFtpClient::Impl::ChangeFolderCommands(const std::string& folder)
{
    std::string commands;
    if (folder.front() != '/' && !entryPath.empty()) commands += "CWD " + entryPath + "\r\n";
    return commands + "CWD " + folder + "\r\n";
}

void TFtpClient::Impl::ReadChangeFolderReplies(const std::string& folder)
{
    for (int i = folder.front() != '/' && !entryPath.empty() ? 0 : 1; i < 2; ++i) {
        const TFtpReply cwd = ReadReply("CWD");
        if (cwd.Code / 100 != 2) throw EFtpError(cwd.Line);
        changedFolder = true;
    }
}

// Whatever the server sent while the connection sat idle answers none of the commands about
// to go out: it is dropped, so that every reply read next belongs to them.
void TFtpClient::Impl::StartBatch()
{
    anyReplyThisListing = false;
    while (true) {
        const size_t before = replies.Unread();
        if (!ReceiveControl()) ConnectionLost();
        if (replies.Unread() == before) break;
    }
    replies.Clear();
}

// Changes folder and asks for a data port in one go, then opens the data connection and asks
// for the listing at the same time.
bool TFtpClient::Impl::Exchange(const char* command, const std::string& folder,
                                const std::function<void(std::string_view)>& onLine)
{
    StartBatch();
    std::string commands;
    if (!typeSet) commands += "TYPE A\r\n";
    commands += ChangeFolderCommands(folder);
    commands += epsvRefused ? "PASV\r\n" : "EPSV\r\n";
    Send(commands);

    if (!typeSet) {
        const TFtpReply type = ReadReply("TYPE");
        if (type.Code / 100 != 2) throw EFtpError(type.Line);
        typeSet = true;
    }
    ReadChangeFolderReplies(folder);
    TFtpReply passive = ReadReply(epsvRefused ? "PASV" : "EPSV");
    if (passive.Code != 229 && passive.Code != 227 && !epsvRefused) {
        Send("PASV\r\n");
        passive = ReadReply("PASV");
        if (passive.Code == 227) epsvRefused = true;
    }
    if (passive.Code == 421) throw EFtpError(passive.Line); // the server is closing
    if (IsRefusal(passive.Code)) return false; // no data connection: the folder counts as empty
    const std::optional<int> port = PassivePort(passive);
    if (!port) throw EFtpError("Unexpected reply to a passive-mode request: " + passive.Line);
    return TransferListing(command, *port, onLine);
}

// One line of a STAT reply, waiting at most the stall bound for more of it.
std::string_view TFtpClient::Impl::ReadStatLine()
{
    while (true) {
        if (std::optional<std::string_view> line = replies.NextLine()) return *line;
        if (!ReceiveMore(TClock::now() + std::chrono::seconds(timeouts.Stall)))
            throw EFtpError("The folder listing stalled (no data for" + Seconds(timeouts.Stall));
    }
}

// Lists folder with "STAT ." on the control connection: the listing's lines come between the
// first and the last line of a multi-line reply with ExpectedCode (any 2xx code when 0).
// Returns the reply's code, or nothing when the answer was anything else (then LIST decides).
std::optional<int> TFtpClient::Impl::StatExchange(
    const std::string& folder, int expectedCode,
    const std::function<void(std::string_view)>& onLine)
{
    StartBatch();
    Send(ChangeFolderCommands(folder) + "STAT .\r\n");
    ReadChangeFolderReplies(folder);

    bool continues = false;
    const std::string first(ReadStatLine());
    const std::optional<int> code = ReplyCode(first, continues);
    if (!code) throw EFtpError("Unexpected reply to STAT: " + first);
    if (*code == 421) throw EFtpError(first); // the server is closing
    const bool listing = continues && *code / 100 == 2 && (!expectedCode || *code == expectedCode);
    size_t listedBytes = 0;
    while (continues) {
        const std::string_view line = ReadStatLine();
        bool more = false;
        if (ReplyCode(line, more) == code && !more) break;
        if (!listing) continue; // read to the end, so that the next reply is in step
        listedBytes += LineCost(line);
        if (listedBytes > kMaxListingBytes)
            throw EFtpError("The folder listing is larger than 256 MiB");
        onLine(line);
    }
    if (!listing) return std::nullopt;
    return code;
}

// Lists folder with LIST and then tries "STAT ." on it: a server whose answer is line for line
// the same is trusted to list the following folders with STAT.
bool TFtpClient::Impl::ListAndTryStat(const std::string& folder,
                                      const std::function<void(std::string_view)>& onLine)
{
    constexpr size_t kComparedBytes = size_t(1) << 20;
    std::vector<std::string> listed;
    size_t listedBytes = 0;
    const bool ok = Exchange("LIST", folder, [&](std::string_view line) {
        listedBytes += LineCost(line);
        if (listedBytes <= kComparedBytes) listed.emplace_back(line);
        onLine(line);
    });
    // An empty or unreadable folder proves nothing: the next one is tried instead.
    if (!ok || listed.empty() || listedBytes > kComparedBytes) return ok;
    std::vector<std::string> stated;
    try {
        const std::optional<int> code = StatExchange(folder, 0, [&](std::string_view line) {
            if (stated.size() > listed.size()) throw EFtpError("longer than the listing");
            stated.emplace_back(line);
        });
        const bool same = code && stated == listed;
        statListing = same ? TStatListing::Trusted : TStatListing::Refused;
        if (same) statCode = *code;
    } catch (const EFtpError&) {
        if (abort && abort->load()) throw;
        statListing = TStatListing::Refused;
        Disconnect();
    } catch (const TDropped&) {
        statListing = TStatListing::Refused;
        Disconnect();
    }
    return ok;
}

// Sends the listing command while the data connection opens, and reads the listing and the
// replies as they come.
bool TFtpClient::Impl::TransferListing(const char* command, int port,
                                       const std::function<void(std::string_view)>& onLine)
{
    TDataConnection data(peer, peerLength, port);
    Send(std::string(command) + "\r\n");

    const auto stallLimit = std::chrono::seconds(timeouts.Stall);
    auto lastActivity = TClock::now();
    bool started = false; // the server said the listing is on its way (1xx)
    std::optional<TFtpReply> final;
    bool dataEnded = false;
    std::string partialLine;
    size_t listedBytes = 0;
    char buffer[65536];
    // Text mode: a line ends with CR LF or a bare LF; neither is handed on.
    const auto handOn = [&](std::string& line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        listedBytes += LineCost(line);
        if (listedBytes > kMaxListingBytes)
            throw EFtpError("The folder listing is larger than 256 MiB");
        onLine(line);
    };

    while (!(final && dataEnded)) {
        // Once the final reply is in, the server may close the control connection (an idle
        // drop, seen at the next listing): only the data connection is watched then.
        pollfd fds[2] = {{final ? -1 : control, POLLIN, 0}, {data.Socket(), POLLIN, 0}};
        if (!data.Connected()) fds[1].events = POLLOUT;
        const size_t count = dataEnded ? 1 : 2;
        if (!WaitReady(fds, count, lastActivity + stallLimit, abort))
            throw EFtpError("The folder listing stalled (no data for" + Seconds(timeouts.Stall));
        lastActivity = TClock::now();

        if (fds[0].revents) {
            if (!ReceiveControl()) ConnectionLost();
            while (std::optional<TFtpReply> reply = replies.Next()) {
                if (reply->Code / 100 == 1) {
                    started = true;
                    continue;
                }
                final = reply;
                if (reply->Code == 421) throw EFtpError(reply->Line); // the server is closing
                // Refused before it started (450, 550, 425 ...): the folder counts as empty.
                if (!started && IsRefusal(reply->Code)) return false;
                if (IsRefusal(reply->Code)) throw EFtpError(reply->Line);
            }
        }
        if (count == 2 && fds[1].revents) {
            if (!data.Connected()) {
                data.FinishConnect();
                continue;
            }
            const ssize_t got = data.Read(buffer, sizeof buffer);
            if (got == 0) {
                dataEnded = true;
                data.Close();
            } else if (got > 0) {
                std::string_view chunk(buffer, static_cast<size_t>(got));
                size_t start = 0;
                for (size_t lf = chunk.find('\n'); lf != std::string_view::npos;
                     lf = chunk.find('\n', start)) {
                    partialLine.append(chunk.substr(start, lf - start));
                    handOn(partialLine);
                    partialLine.clear();
                    start = lf + 1;
                }
                partialLine.append(chunk.substr(start));
                if (listedBytes + partialLine.size() > kMaxListingBytes)
                    throw EFtpError("The folder listing is larger than 256 MiB");
            }
        }
    }
    if (!partialLine.empty()) handOn(partialLine);
    return true;
}

TFtpClient::TFtpClient(TFtpLogin login, TFtpTimeouts timeouts, const std::atomic<bool>* Abort,
                       bool StatListing)
    : impl_(std::make_unique<Impl>())
{
    impl_->abort = Abort;
    if (StatListing) impl_->statListing = Impl::TStatListing::Untried;
    impl_->login = std::move(login);
    impl_->timeouts = timeouts;
    impl_->Setup();
}

// Says goodbye on a connection that is in step, waiting a moment for the answer.
TFtpClient::~TFtpClient()
{
    Impl& impl = *impl_;
    if (impl.control == CURL_SOCKET_BAD || (impl.abort && impl.abort->load())) return;
    const auto deadline = TClock::now() + kGoodbyeWait;
    try {
        if (SendAll(impl.control, "QUIT\r\n", deadline, impl.abort)) {
            pollfd fd{impl.control, POLLIN, 0};
            while (!impl.replies.Next() && WaitReady(&fd, 1, deadline, impl.abort) &&
                   impl.ReceiveControl()) {
            }
        }
    } catch (const EFtpError&) {
        // aborted meanwhile: leave at once
    }
    impl.Disconnect();
}

bool TFtpClient::List(const std::string& folder, const TLineEvent& onLine)
{
    return ListWith("LIST", folder, onLine);
}

bool TFtpClient::ListRecursive(const std::string& folder, const TLineEvent& onLine)
{
    return ListWith("LIST -R", folder, onLine);
}

bool TFtpClient::HasLoggedIn() const { return impl_->loggedIn; }

bool TFtpClient::ListWith(const char* command, const std::string& folder,
                          const std::function<void(std::string_view)>& onLine)
{
    CheckCommandText("A folder path", folder);
    if (folder.empty()) throw EFtpError("A folder path must not be empty");
    Impl& impl = *impl_;
    // Without the login folder's name, a relative path is right only from the login folder.
    if (folder.front() != '/' && impl.entryPath.empty() && impl.changedFolder) impl.Disconnect();
    bool reused = impl.control != CURL_SOCKET_BAD;
    while (true) {
        if (impl.control == CURL_SOCKET_BAD) impl.Connect();
        try {
            const bool plain = std::string_view(command) == "LIST";
            using TStat = Impl::TStatListing;
            if (plain && impl.statListing == TStat::Trusted &&
                impl.StatExchange(folder, impl.statCode, onLine))
                return true;
            if (plain && impl.statListing == TStat::Untried)
                return impl.ListAndTryStat(folder, onLine);
            return impl.Exchange(command, folder, onLine);
        } catch (const TDropped&) {
            impl.Disconnect();
            // A server may drop a connection that sat idle between two folders: log in again
            // once, since nothing of this listing has been handed on yet.
            if (!reused) throw EFtpError("The server closed the connection");
            reused = false;
        } catch (...) {
            impl.Disconnect(); // mid-exchange: the connection's state is unknown
            throw;
        }
    }
}
