// orvanta-scan: scans an FTP or SFTP site from the command line, or reads a saved scan, and
// prints what the window would show.
#include "CompareReport.h"
#include "CpanelQuota.h"
#include "FolderTree.h"
#include "ListerFor.h"
#include "Login.h"
#include "NameOrder.h"
#include "NameText.h"
#include "ReadErrors.h"
#include "SavedScan.h"
#include "ScanArchive.h"
#include "ScanCommandLine.h"
#include "ScanHistory.h"
#include "ScanReport.h"
#include "ScanSiteName.h"
#include "ScanStatusLine.h"
#include "SecretGuard.h"
#include "SiteError.h"
#include "WholeFile.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kExitScanFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;
constexpr int kExitQuotaWarning = 4;
// A scan stopped by a signal exits with 128 + its number, as a shell reports a program the
// signal ended: 130 for Ctrl-C, 143 for SIGTERM.
constexpr int kExitBySignal = 128;

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The first Ctrl-C or SIGTERM stops the scan as Cancel does, so that what was read is still
// printed, rather than lost to a program ended half-way; a second one ends it at once.
extern "C" void OnStopSignal(int signal)
{
    stopSignal.store(signal);
    stopRequested.store(true);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void WriteText(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

// The terminal's settings while a password is typed unseen, put back should a signal end the
// program then: a shell left without echo would hide what the user types next.
termios terminalBeforePrompt{};
int promptTerminal = -1;

extern "C" void RestoreTerminalAndEnd(int signal)
{
    tcsetattr(promptTerminal, TCSAFLUSH, &terminalBeforePrompt);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The password for User, typed without echo at the terminal: /dev/tty where the program has
// one, so that a pipe on standard input does not keep it from asking, else standard input
// when that is a terminal. Nothing when there is no terminal to ask at.
std::optional<std::string> AskPassword(const std::string& user)
{
    const int ownTerminal = open("/dev/tty", O_RDWR | O_CLOEXEC);
    const int terminal = ownTerminal >= 0 ? ownTerminal : STDIN_FILENO;
    if (!isatty(terminal) || tcgetattr(terminal, &terminalBeforePrompt) != 0) {
        if (ownTerminal >= 0) close(ownTerminal);
        return std::nullopt;
    }
    const int promptTo = ownTerminal >= 0 ? ownTerminal : STDERR_FILENO;
    promptTerminal = terminal;
    for (const int signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        std::signal(signal, RestoreTerminalAndEnd);
    // Echo goes off, and what was typed ahead is dropped, before the prompt asks: what is typed
    // once it shows is neither seen nor lost.
    termios silent = terminalBeforePrompt;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(terminal, TCSAFLUSH, &silent);
    WriteText(promptTo, "Password for " + ShownUtf8(user) + ": ");
    std::string password;
    for (char c = 0; read(terminal, &c, 1) == 1 && c != '\n';)
        password += c;
    tcsetattr(terminal, TCSAFLUSH, &terminalBeforePrompt);
    for (const int signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        std::signal(signal, SIG_DFL);
    WriteText(promptTo, "\n");
    if (ownTerminal >= 0) close(ownTerminal);
    return password;
}

// Writes the saved scan to the file the command line names, replacing an older one only once
// the new one is whole; false, after saying why, when it could not be written.
bool Save(const TFolderList& root, const TScanCommand& command,
          const std::optional<TSiteQuota>& quota)
{
    const TSavedScanHeader header{"orvanta-scan", ORVANTA_VERSION,
                                  static_cast<int64_t>(std::time(nullptr)), command.ClusterSize,
                                  quota};
    if (command.Output == "-") {
        WriteSavedScan(std::cout, root, header);
        return static_cast<bool>(std::cout.flush());
    }
    try {
        WriteFileWhole(command.Output,
                       [&](std::ostream& out) { WriteSavedScan(out, root, header); });
        return true;
    } catch (const EFileWriteError& error) {
        std::cerr << "orvanta-scan: cannot save " << command.Output << ": " << error.what() << "\n";
        return false;
    }
}

// Makes Root the tree of the saved scan in File ("-": standard input), read as it comes, and
// Quota what the site said of the account's space then; false, after saying why, when it cannot.
bool ReadSaved(const std::string& file, TFolderList& root, std::optional<TSiteQuota>& quota)
{
    QFile in(QString::fromLocal8Bit(file.c_str()));
    const bool opened =
        file == "-" ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly);
    if (!opened) {
        std::cerr << "orvanta-scan: cannot read " << file << ": "
                  << in.errorString().toLocal8Bit().constData() << "\n";
        return false;
    }
    try {
        quota = ReadSavedScan(in, root);
        return true;
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: " << file << ": " << ShownUtf8(error.what()) << "\n";
        return false;
    }
}

// What the command line gives for the login, as LoginFor takes it.
TLoginRequest LoginRequest(const TScanCommand& command)
{
    TLoginRequest request;
    request.Site = command.Site;
    if (command.HaveUser) request.User = command.User;
    request.KeyFile = command.KeyFile;
    request.TrustedFingerprint = command.TrustedKey;
    request.Endpoint = command.Endpoint;
    request.ProxyHost = command.Proxy;
    request.ProxyPort = command.ProxyPort;
    request.AnonymousFtp = true;
    if (const char* password = std::getenv("ORVANTA_PASSWORD"); password && *password)
        request.Password = password;
    request.PasswordForNetrcUser = true;
    return request;
}

// The login the command line asks for: anonymous FTP unless a user is named, on the command line
// or in ~/.netrc. The password comes from ORVANTA_PASSWORD (an empty one is none), else from
// ~/.netrc; an FTP login without one asks at the terminal, and without a terminal it fails here,
// before any connection. An SFTP login never asks, as the keys come first; nor does a WebDAV
// site named without a user, which is read without a login, nor an S3 one, whose keys are the
// AWS tools' (or, with --user, ORVANTA_PASSWORD the secret key).
TLogin CommandLogin(const TScanCommand& command)
{
    TLogin login = LoginFor(LoginRequest(command));
    if (login.HasPassword || login.Protocol == TSiteProtocol::Sftp ||
        login.Protocol == TSiteProtocol::S3 || (IsDav(login.Protocol) && login.User.empty()))
        return login;
    std::optional<std::string> typed = AskPassword(login.User);
    if (!typed)
        throw ESiteError("No password for " + login.User +
                         ": set ORVANTA_PASSWORD, or keep it in ~/.netrc, or scan from a "
                         "terminal to be asked for it");
    login.Password = std::move(*typed);
    login.HasPassword = true;
    return login;
}

// The name the command's site keeps its scans under, the window's own for the same login and
// start folder. Asks for no password: the user is all it takes.
std::string KeptSiteName(const TScanCommand& command)
{
    TFolderList root(nullptr, "");
    root.SetRoot(command.Dir);
    return KeptScanSite(LoginFor(LoginRequest(command)), root);
}

// Keeps the scan as the window keeps one: false, after saying why, when it could not be kept.
bool Keep(const TFolderList& root, const TScanCommand& command, double seconds,
          const std::optional<TSiteQuota>& quota)
{
    if (!TScanArchive::WorthKeeping(root)) return true;
    try {
        TScanArchive archive;
        archive.ProgramVersion = ORVANTA_VERSION;
        archive.Save(KeptSiteName(command), root, static_cast<int64_t>(std::time(nullptr)), seconds,
                     quota);
        return true;
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: the scan could not be kept: " << ShownUtf8(error.what())
                  << "\n";
        return false;
    }
}

int PrintKeptHistory(const TScanCommand& command)
{
    std::string site;
    try {
        site = KeptSiteName(command);
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: " << ShownUtf8(error.what()) << "\n";
        return kExitScanFailed;
    }
    const std::vector<TScanHistoryEntry> history = ReadScanHistory(TScanArchive(), site);
    if (command.Json)
        PrintHistoryJson(std::cout, site, history);
    else
        PrintHistory(std::cout, history, command.HumanReadable);
    return 0;
}

int UsageError(const std::string& text)
{
    std::cerr << "orvanta-scan: " << text << "\nTry 'orvanta-scan --help' for more information.\n";
    return kExitUsage;
}

// The panel's quota in place of what the site said, where the panel answered: it counts the
// whole account, mail and databases too. A panel that fails says why; the scan stands.
void AskedPanel(std::future<TSiteQuota>& panel, std::optional<TSiteQuota>& quota)
{
    try {
        quota = panel.get();
    } catch (const ETrustError& error) {
        std::cerr << "orvanta-scan: " << ShownUtf8(error.what())
                  << "\nTo accept this certificate, scan again with --trust " << error.Fingerprint
                  << "\n";
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: " << ShownUtf8(error.what()) << "\n";
    }
}

// Scans the site the command names into Root. Nothing when the scan ran (to its end, its entry
// limit or Ctrl-C); else the exit status, after saying why it failed.
std::optional<int> ScanSite(const TScanCommand& command, TFolderList& root,
                            std::optional<TSiteQuota>& quota)
{
    TScanOptions scanOptions;
    // Told by a listing thread, read once the scan has ended.
    auto told = std::make_shared<std::pair<std::mutex, std::optional<TSiteQuota>>>();
    scanOptions.OnQuota = [told](const TSiteQuota& said) {
        std::lock_guard<std::mutex> held(told->first);
        told->second = said;
    };
    scanOptions.Connections = command.Connections;
    scanOptions.RecursiveListing = command.Recursive;
    scanOptions.StatListing = command.Stat;
    scanOptions.MaxEntries = command.MaxEntries;
    scanOptions.Exclude = TExcludePatterns(command.Exclude);
    TLogin login;
    try {
        login = CommandLogin(command);
        if (!command.CpanelAddress.empty() && !login.HasPassword)
            return UsageError("--cpanel logs in with the account's password: set "
                              "ORVANTA_PASSWORD");
        scanOptions.Lister = ListerFor(login, scanOptions, stopRequested);
    } catch (const EProxyNotForProtocol&) {
        return UsageError("--proxy is for plain FTP sites");
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: " << ShownUtf8(error.what()) << "\n";
        return kExitScanFailed;
    }
    root.SetRoot(command.Dir);
    // Progress is for someone watching: a line rewritten in place on a terminal, a line per
    // folder where asked for (a log keeps them); in a pipe or a log by default it would bury
    // the answer.
    TScanCounters counters;
    scanOptions.Counters = &counters;
    std::unique_ptr<TScanStatusLine> statusLine;
    if (command.Progress == TProgressLines::Always) {
        // One write a line: standard error is unbuffered, and a scan reports thousands of folders.
        scanOptions.OnProgress = [](const TScanProgress& now) {
            std::cerr << "Scanning " + ShownUtf8(now.Folder) + "...\n";
        };
    } else if (command.Progress == TProgressLines::WhenTerminal && isatty(STDERR_FILENO)) {
        statusLine = std::make_unique<TScanStatusLine>(STDERR_FILENO, counters);
    }
    scanOptions.OnNotice = [&statusLine](const std::string& text) {
        if (statusLine)
            statusLine->Say(ShownUtf8(text));
        else
            std::cerr << ShownUtf8(text) + "\n";
    };

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const auto takeQuota = [&] {
        std::lock_guard<std::mutex> held(told->first);
        quota = told->second;
    };
    // The panel is asked while the site is scanned.
    std::future<TSiteQuota> panel;
    if (!command.CpanelAddress.empty())
        panel = std::async(
            std::launch::async, AskCpanelQuota,
            TCpanelRequest{command.CpanelAddress, login.User, login.Password, command.TrustedKey},
            &stopRequested);
    try {
        root.Scan(stopRequested, scanOptions);
        statusLine.reset();
        takeQuota();
        if (panel.valid()) AskedPanel(panel, quota);
    } catch (const ETrustError& error) {
        statusLine.reset();
        std::cerr << "orvanta-scan: " << ShownUtf8(error.what()) << "\n";
        // A new key is the user's to accept; a changed one is not.
        if (!error.Changed)
            std::cerr << "To accept this "
                      << (error.Key == ETrustError::TKey::HostKey ? "key" : "certificate")
                      << ", scan again with --trust " << error.Fingerprint << "\n";
        return kExitScanFailed;
    } catch (const std::exception& error) {
        statusLine.reset();
        std::cerr << "orvanta-scan: " << ShownUtf8(error.what()) << "\n";
        return kExitScanFailed;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    KeepSecretsOutOfDumps(); // before the password is read
    // One heap for every thread: the listing workers allocate each folder's entries and the
    // walk on this thread frees them as it builds the tree. With glibc's arena per thread, what
    // the walk frees could never serve the tree, and the listings of a whole site (one
    // recursive listing holds them all at once) would stay resident beside it.
    mallopt(M_ARENA_MAX, 1);
    // Small freed blocks are merged with their free neighbours at once, rather than kept
    // apart for blocks of their own size: the walk frees a great many small pending blocks
    // and needs larger ones for the tree, which can then take their room.
    mallopt(M_MXFAST, 0);
    SetNameOrder(&SortNamesForPeople);
    const TParsedCommand parsed = ParseScanCommand(std::vector<std::string>(argv, argv + argc));
    if (parsed.Outcome == TParsedCommand::PrintText) {
        std::cout << parsed.Text;
        return 0;
    }
    if (parsed.Outcome == TParsedCommand::Error) return UsageError(parsed.Text);
    const TScanCommand& command = parsed.Command;
    if (command.History) return PrintKeptHistory(command);

    // A comparison's earlier scan, read before anything is asked of a server.
    TFolderList older(nullptr, "");
    std::optional<TSiteQuota> olderQuota;
    if (!command.CompareWith.empty() && !ReadSaved(command.CompareWith, older, olderQuota))
        return kExitScanFailed;
    TFolderList root(nullptr, "");
    std::optional<TSiteQuota> quota; // what the site says of the account's space
    std::chrono::duration<double> scanSeconds{0};
    if (!command.Saved.empty()) {
        if (!ReadSaved(command.Saved, root, quota)) return kExitScanFailed;
    } else {
        const auto started = std::chrono::steady_clock::now();
        if (const std::optional<int> failed = ScanSite(command, root, quota)) return *failed;
        scanSeconds = std::chrono::steady_clock::now() - started;
    }
    bool saved = true;
    if (!command.Output.empty()) saved = Save(root, command, quota);
    if (command.Keep) saved = Keep(root, command, scanSeconds.count(), quota) && saved;
    if (!command.CompareWith.empty() && command.Json)
        PrintComparisonJson(std::cout, root, older, command.Space);
    else if (!command.CompareWith.empty())
        PrintComparison(std::cout, root, older, command.HumanReadable);
    else if (command.Json)
        PrintJson(std::cout, root, quota, command.Space, command.Exclude);
    else if (command.MaxDepth)
        PrintFolderTotals(std::cout, root, *command.MaxDepth, command.HumanReadable);
    else if (command.Output != "-")
        PrintSummary(std::cout, root, command.HumanReadable, quota);
    if (!command.Json && command.Output != "-")
        PrintSpace(std::cout, root, command.Space, command.HumanReadable,
                   command.CompareWith.empty() ? nullptr : &older);
    // What a saved scan could not read was told when the scan was made.
    if (!command.Saved.empty()) return saved ? 0 : kExitScanFailed;
    const TReadErrors errors = CollectReadErrors(root);
    PrintReadErrors(std::cerr, errors);
    if (stopRequested.load()) return kExitBySignal + stopSignal.load();
    if (root.Partial || !saved) return kExitScanFailed; // the scan or the file fell short
    // Before the unread folders: a job that watches the account must not miss a full one.
    if (command.WarnAt) {
        const std::optional<double> percent = quota ? quota->PercentUsed() : std::nullopt;
        if (!percent)
            std::cerr << "orvanta-scan: the site does not say how full the account is\n";
        else if (*percent >= *command.WarnAt)
            return kExitQuotaWarning;
    }
    if (!errors.Unreadable.empty() || !errors.WithUnreadLines.empty() || !errors.CutShort.empty())
        return kExitUnreadable;
    return 0;
}
