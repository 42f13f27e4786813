// orvanta-scan: scans an FTP site from the command line and prints what the window would show.
#include "AnonymousLogin.h"
#include "ConnectionLimits.h"
#include "FtpClient.h"
#include "FtpFolderInfo.h"
#include "ScanReport.h"
#include "TextRules.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kExitScanFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;
constexpr int kExitInterrupted = 130;

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first Ctrl-C stops the scan as Cancel does; a second one ends the program at once.
extern "C" void OnInterrupt(int)
{
    stopRequested.store(true);
    std::signal(SIGINT, SIG_DFL);
}

const std::string kUsage =
    "usage: orvanta-scan [--user NAME] [--dir START_DIR] [--proxy HOST[:PORT]]\n"
    "                    [--connections N] [--no-recursive] [--no-stat] [--json] SITE\n"
    "  SITE is host or host:port (an IPv6 address in brackets); port 21 by default.\n"
    "  --connections N  list up to N folders at once (1 to " +
    std::to_string(kMaxConnections) + ", default " + std::to_string(kDefaultConnections) +
    ").\n"
    "  --no-recursive   never ask the server for the whole tree in one listing (LIST -R).\n"
    "  --no-stat        never list a folder on the control connection (STAT).\n"
    "  --max-entries N  stop the scan, keeping what it has, at N entries (default " +
    std::to_string(kDefaultMaxEntries) +
    ").\n"
    "  The password is read from ORVANTA_PASSWORD, else asked for on a terminal.\n"
    "  Without --user, logs in anonymously. A proxy port defaults to 21.\n"
    "Exit status: 0 when the whole site was read; 1 when the scan failed, or stopped at its\n"
    "entry limit (the tree read until then is printed); 2 for bad arguments; 3 when the tree is\n"
    "complete but for folders or listing lines that could not be read (listed on standard\n"
    "error); 130 on Ctrl-C (the tree read until then is printed).\n";

struct Options {
    std::string site;
    std::string user;
    bool haveUser = false;
    std::string dir = "/";
    std::string proxy;
    int proxyPort = 21;
    int connections = kDefaultConnections;
    bool recursive = true;
    bool stat = true;
    bool json = false;
    size_t maxEntries = kDefaultMaxEntries;
};

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--user") {
            if (!value(options.user)) return false;
            options.haveUser = true;
        } else if (arg == "--dir") {
            if (!value(options.dir)) return false;
        } else if (arg == "--proxy") {
            std::string proxy;
            if (!value(proxy)) return false;
            const TSiteAddress address = ParseSiteAddress(proxy);
            options.proxy = address.Host;
            if (address.HasPort) options.proxyPort = address.Port;
        } else if (arg == "--connections") {
            std::string count;
            if (!value(count) || !TryStrToInt(count, options.connections) ||
                options.connections < 1 || options.connections > kMaxConnections)
                return false;
        } else if (arg == "--no-recursive") {
            options.recursive = false;
        } else if (arg == "--no-stat") {
            options.stat = false;
        } else if (arg == "--max-entries") {
            std::string count;
            int64_t entries = 0;
            if (!value(count) || !TryStrToInt64(count, entries) || entries < 1) return false;
            options.maxEntries = static_cast<size_t>(entries);
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else if (options.site.empty()) {
            options.site = arg;
        } else {
            return false;
        }
    }
    return !options.site.empty();
}

std::string ReadPassword()
{
    if (const char* fromEnvironment = std::getenv("ORVANTA_PASSWORD")) return fromEnvironment;
    if (!isatty(STDIN_FILENO)) return "";
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << "Password: " << std::flush;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::string password;
    std::getline(std::cin, password);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << "\n";
    return password;
}

} // namespace

int main(int argc, char** argv)
{
    // One heap for every thread: the listing workers allocate each folder's entries and the
    // walk on this thread frees them as it builds the tree. With glibc's arena per thread, what
    // the walk frees could never serve the tree, and the listings of a whole site (one
    // recursive listing holds them all at once) would stay resident beside it.
    mallopt(M_ARENA_MAX, 1);
    // Small freed blocks are merged with their free neighbours at once, rather than kept
    // apart for blocks of their own size: the walk frees a great many small pending blocks
    // and needs larger ones for the tree, which can then take their room.
    mallopt(M_MXFAST, 0);
    Options options;
    try {
        if (!ParseArguments(argc, argv, options)) {
            std::cerr << kUsage;
            return kExitUsage;
        }
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: " << error.what() << "\n";
        return kExitUsage;
    }

    TFolderList root(nullptr, "");
    root.Login = TFtpLogin{options.site, options.haveUser ? options.user : kAnonymousUser,
                           options.haveUser ? ReadPassword() : kAnonymousPassword, options.proxy,
                           options.proxyPort};
    root.SetRoot(options.dir);
    // One write a line: standard error is unbuffered, and a scan reports thousands of folders.
    root.OnProgress = [](TFolderList&, const std::string& text) { std::cerr << text + "\n"; };
    TScanOptions scanOptions;
    scanOptions.Connections = options.connections;
    scanOptions.RecursiveListing = options.recursive;
    scanOptions.StatListing = options.stat;
    scanOptions.MaxEntries = options.maxEntries;
    scanOptions.OnNotice = [](const std::string& text) { std::cerr << text + "\n"; };

    std::signal(SIGINT, OnInterrupt);
    try {
        root.Scan(stopRequested, scanOptions);
    } catch (const std::exception& error) {
        std::cerr << "orvanta-scan: " << error.what() << "\n";
        return kExitScanFailed;
    }
    if (options.json)
        PrintJson(std::cout, root);
    else
        PrintSummary(std::cout, root);
    const TReadErrors errors = CollectReadErrors(root);
    PrintReadErrors(std::cerr, errors);
    if (stopRequested.load()) return kExitInterrupted;
    if (root.Partial) return kExitScanFailed; // stopped at its entry limit, as it said
    if (!errors.Unreadable.empty() || !errors.WithUnreadLines.empty()) return kExitUnreadable;
    return 0;
}
