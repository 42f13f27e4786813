// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-scan's options and their checks; see ScanCommandLine.h.
#include "ScanCommandLine.h"

#include "CpanelQuota.h"
#include "ExcludePatterns.h"
#include "SiteError.h"
#include "StringOverlapAlarm.h"
#include "TextRules.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Thrown for a value the parser took but the scan cannot use.
class EBadValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 1 GiB, or 1073741824, is the highest --cluster-size that IntegerValue lets through. It stays
// exact when ParseScanCommand casts it to the double in ClusterSize.
constexpr int64_t kMaxClusterSize = int64_t{1} << 30;
// More largest files than this is a listing of the site, which --json already gives.
constexpr int64_t kMaxLargestFiles = 1000000;

// HelpText joins this to Qt's own list of options with a plain +. The text holds %3F, %23 and %3B,
// so passing it through QString::arg could take those for place markers. The port, the exit
// statuses and the rules on which options go together are written out by hand here and must be
// changed along with the code.
const QString kHelpTail = QStringLiteral(
    "\n"
    "SITE is host or host:port (an IPv6 address in brackets); port 21 by default. Without\n"
    "--user, orvanta-scan logs in as ~/.netrc says for the host, else anonymously. The\n"
    "password is read from ORVANTA_PASSWORD, else from ~/.netrc, else asked for on the\n"
    "terminal; without one the scan fails before it connects. A proxy port defaults to 21.\n"
    "SITE may also be a URL, ftp://, ftpes:// (TLS by AUTH TLS), ftps:// (implicit TLS,\n"
    "port 990) or sftp://, with a user, port and start folder: sftp://user@host:port/folder\n"
    "(no ?query, #fragment or ;type=; write such a folder name's \"?\", \"#\" or \";\" as\n"
    "%3F, %23 or %3B).\n"
    "FTPS never falls back to plain text, encrypts the listings too and checks the server's\n"
    "certificate against the system's trust store and the host name. An SFTP scan logs in\n"
    "with the keys of the ssh agent and ~/.ssh, or --key, then with ORVANTA_PASSWORD if set;\n"
    "it starts in the login folder unless a folder is given, checks the server's key against\n"
    "~/.ssh/known_hosts, and lists the whole tree with one find on the server where the\n"
    "account may run it. A certificate or key that is refused is named by its fingerprint,\n"
    "which --trust then accepts.\n"
    "\n"
    "--exclude PATTERN leaves out what PATTERN matches, as a shell pattern (fnmatch(3)):\n"
    "the name of a file or folder, or, where PATTERN holds a \"/\", its path below the start\n"
    "folder (\"pub/tmp\"; \"*\" does not match a \"/\"). A PATTERN ending in \"/\" leaves out\n"
    "folders only. A folder left out is never listed, and nothing below it is counted.\n"
    "--exclude-from FILE reads one PATTERN a line (empty lines are skipped).\n"
    "\n"
    "Without --max-depth it prints the start folder's entries largest first and the totals;\n"
    "with --max-depth N, one line per folder down to depth N, each folder after the folders\n"
    "below it, as du does. -h means --human-readable, as in du; help is --help alone.\n"
    "\n"
    "With -f FILE it reads a saved scan (a file written by --output, or ncdu's export; - for\n"
    "standard input) in place of scanning a site, and prints it as it would print a scan.\n"
    "\n"
    "With --keep the scan is kept as the window keeps each scan, under\n"
    "$XDG_DATA_HOME/Orvanta/scans/ (by default ~/.local/share); --history SITE lists the\n"
    "kept scans of SITE (with --user and --dir as the scan had them), newest first: the\n"
    "time, the total, the files and folders; --json prints them as {\"site\": ...,\n"
    "\"scans\": [{\"time\", \"total\", \"files\", \"folders\", \"quota\", \"partial\"}, ...]}.\n"
    "\n"
    "With --compare OLD it prints the start folder's entries by growth since OLD (a file\n"
    "written by --output): the change, the size now and the name; --json prints the whole\n"
    "tree with each entry's \"size\" and \"previous\" size. In place of SITE a second saved\n"
    "scan (an existing file, or -f FILE) is compared with OLD without any server.\n"
    "\n"
    "--largest N, --by-type and --by-age add what the space is, below the start folder: the N\n"
    "largest files (largest first, with the time of their last change where the site gives\n"
    "it), the space and files of each type (by the name's extension; the files of a Maildir\n"
    "are mail) and of each year of last change (files without a date last). With --json they\n"
    "are the root keys \"largest\", \"types\" and \"ages\"; with --compare each type and year\n"
    "also holds its size in OLD.\n"
    "\n"
    "Exit status: 0 when the whole site was read; 1 when the scan failed (the start folder\n"
    "could not be read, for one), or stopped at its entry limit (the tree read until then is\n"
    "printed), or the saved scan could not be written; 2 for bad arguments;\n"
    "3 when the tree is complete but for folders or listing lines below the start that could\n"
    "not be read, or listings the server cut short (listed on standard error); 4 with\n"
    "--warn-at when the site says the account is at least that full (with --cpanel, as the\n"
    "host's cPanel says, where it answers); 130 on Ctrl-C and 143 on SIGTERM (the tree read\n"
    "until then is printed).\n");

// Gives an option's value as a whole number from low to high, both ends included, or throws
// EBadValue, which ParseScanCommand turns into its error text. Callers test isSet first, since an
// option that was not given has an empty value. With --warn-at 101 the text is "--warn-at: '101'
// is not a number from 0 to 100".
int64_t IntegerValue(const QCommandLineParser& parser, const QString& name, int64_t low,
                     int64_t high)
{
    const std::string text = parser.value(name).toStdString();
    int64_t value = 0;
    // The conversion has to come first: value is compared with the limits only once it has
    // succeeded. Text that is no number and a number out of range share one message.
    if (!TryStrToInt64(text, value) || value < low || value > high)
        throw EBadValue("--" + name.toStdString() + ": '" + text + "' is not a number from " +
                        std::to_string(low) + " to " + std::to_string(high));
    return value;
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// Reads from the SITE text, a URL or "host[:port]", its protocol and the user and folder a URL
// names; the text itself stays as given, for the login. Returns what is wrong with it, or "".
std::string TakeSite(TScanCommand& command)
{
    // Declared outside the try block, as the steps after it still read the result.
    TSiteUrl site;
    try {
        // ParseScanCommand calls TakeSite before its own try block begins, so a bad SITE has to be
        // caught here and handed back as text.
        site = ParseSiteUrl(command.Site);
    } catch (const ESiteError& bad) {
        return "SITE: " + std::string(bad.what());
    }
    // Tested before anything is copied into command. The message leaves out the SITE text, which
    // would print the password once more.
    if (site.Password)
        return "a password in SITE would show in the list of processes; give it in "
               "ORVANTA_PASSWORD";
    command.Protocol = site.Protocol;
    // HaveUser is kept apart from User so that a name given as empty still differs from no name at
    // all. A --user option replaces both values later.
    if (site.User) {
        command.User = *site.User;
        command.HaveUser = true;
    }
    // A folder in the URL comes first, then "." for SFTP; with any other protocol Dir keeps its
    // default "/". ParseScanCommand applies --dir after this, so that option wins over all three.
    if (site.Folder) command.Dir = *site.Folder;
    // An SFTP login starts in the user's own folder, not at the top of the system.
    else if (site.Protocol == TSiteProtocol::Sftp)
        command.Dir = ".";
    return "";
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

// The patterns of every --exclude, then of every --exclude-from file.
std::vector<std::string> ExcludePatterns(const QCommandLineParser& parser)
{
    std::vector<std::string> patterns;
    // values() gives every use of a repeated option in the order typed, where value() would give
    // the last one alone.
    for (const QString& pattern : parser.values("exclude")) {
        // Stops --exclude "" here, before an empty pattern can get into the list.
        if (pattern.isEmpty()) throw EBadValue("--exclude: an empty PATTERN matches nothing");
        patterns.push_back(pattern.toStdString());
    }
    for (const QString& name : parser.values("exclude-from")) {
        QFile file(name);
        // One unreadable file ends the whole command. Going on without its patterns would scan and
        // count what the user asked to leave out.
        if (!file.open(QIODevice::ReadOnly))
            throw EBadValue("--exclude-from: cannot read " + name.toStdString() + ": " +
                            file.errorString().toStdString());
        // The loop keeps the returned list alive until it ends, so each pattern can be moved out
        // of it instead of copied.
        for (std::string& pattern : PatternLines(file.readAll().toStdString()))
            patterns.push_back(std::move(pattern));
    }
    return patterns;
}

// Qt supplies the usage line and the options as declared in ParseScanCommand, so the parser must
// hold all of them before this is called.
std::string HelpText(const QCommandLineParser& parser)
{
    // Without a QCoreApplication the parser does not know the program's name.
    QString text = parser.helpText();
    // Where an application object exists, Qt has already put in a name, the placeholder is absent
    // and this line changes nothing.
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("orvanta-scan"));
    return (text + kHelpTail).toStdString();
}

} // namespace

// Works in a fixed order: declare the options, parse, answer --help and --version, settle whether
// a site or a saved scan is read, take the values, then refuse options that do not go together.
// The first fault found is the one reported. Nothing is printed and the process does not exit
// here; the caller acts on Outcome. It does touch the disk, to read --exclude-from files and to
// see whether SITE is a file under --compare.
TParsedCommand ParseScanCommand(const std::vector<std::string>& Arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Scans an FTP site from a start folder down and adds up the sizes of what it holds."));
    // Without a valueName the option is a plain flag: Qt expects a value only where the value's
    // name is not empty. Where several names are given, the code below may ask for the option by
    // any of them.
    const auto option = [&parser](QStringList names, const char* description,
                                  const char* valueName = nullptr) {
        parser.addOption(QCommandLineOption(names, QString::fromUtf8(description),
                                            valueName ? QString::fromUtf8(valueName) : QString()));
    };
    option({"user"}, "Log in as NAME.", "NAME");
    option({"dir"}, "Start at DIR (default /).", "DIR");
    option({"proxy"}, "Log in through a USER name@host proxy.", "HOST[:PORT]");
    option({"key"}, "SFTP: log in with the private key in FILE.", "FILE");
    option(
        {"trust"},
        "SFTP: take the server's host key when it has this fingerprint, as ssh prints it, "
        "and known_hosts holds no key for the server. FTPS, davs:// and S3: take the server's "
        "certificate when it has this fingerprint, whoever issued it and whatever name it is for.",
        "SHA256:BASE64");
    option({"endpoint"},
           "S3: the service's URL (else AWS_ENDPOINT_URL_S3, AWS_ENDPOINT_URL, the profile's "
           "endpoint_url, or AWS).",
           "URL");
    // Built from the constants so that the help keeps in step with the limits that IntegerValue
    // enforces.
    const std::string connections =
        "List N folders at once (1 to " + std::to_string(kMaxConnections) +
        "), or by default \"auto\": " + std::to_string(kDefaultConnections) +
        " to start with and more while folders wait, as long as the server lets them in.";
    option({"connections"}, connections.c_str(), "N|auto");
    option({"no-recursive"},
           "Never ask the server for the whole tree in one listing (LIST -R; over SFTP, find).");
    option({"no-stat"}, "Never list a folder on the control connection (STAT).");
    const std::string maxEntries = "Stop the scan, keeping what it has, at N entries (default " +
                                   std::to_string(kDefaultMaxEntries) + ").";
    option({"max-entries"}, maxEntries.c_str(), "N");
    option({"exclude"}, "Leave out what PATTERN matches (a shell pattern; repeatable).", "PATTERN");
    option({"exclude-from"}, "Leave out what the patterns in FILE match, one a line.", "FILE");
    option({"json"}, "Print the whole tree as JSON.");
    option({"d", "max-depth"}, "Print the total of every folder down to depth N.", "N");
    option({"warn-at"},
           "End with exit status 4 when the site says the account is at least PERCENT full.",
           "PERCENT");
    option({"cpanel"},
           "Also ask the host's cPanel at https://HOST:2083 for the account's quota, with the "
           "site's login (which then goes to the panel too).");
    option({"cpanel-url"}, "The same with the panel at URL (https:// only).", "URL");
    option({"h", "human-readable"}, "Print sizes in K, M, G, T (powers of 1024).");
    option({"o", "output"},
           "Save the scan to FILE in ncdu's export format (- for standard output).", "FILE");
    option({"cluster-size"}, "Bytes per cluster for the saved disk sizes (default 4096).", "N");
    option({"f", "file"},
           "Read the saved scan in FILE (- for standard input) in place of scanning a SITE.",
           "FILE");
    option({"compare"},
           "Print what changed since the saved scan OLD: against the site scanned now, or "
           "against a second saved scan given in place of SITE.",
           "OLD");
    option({"largest"}, "Also print the N largest files below the start folder.", "N");
    option({"by-type"}, "Also print the space each type of file takes (images, logs, ...).");
    option({"by-age"}, "Also print the space of the files last changed in each year.");
    option({"keep"}, "Keep the scan among the site's kept scans, as the window keeps each scan, "
                     "for --history and for comparing in the window.");
    option({"history"}, "List the site's kept scans, newest first, in place of scanning it.");
    option({"progress"},
           "Report each folder on a line of its own on standard error, even when it is not a "
           "terminal, in place of the status line a terminal shows.");
    option({"q", "quiet"}, "Never report progress on standard error.");
    // Declared by hand because Qt's addHelpOption would also claim -h, which here means
    // --human-readable.
    option({"help"}, "Print this help and exit.");
    option({"version"}, "Print the version and exit.");
    // This serves the help text alone. The parser does not enforce the number of positional
    // arguments, so that is checked after parsing.
    parser.addPositionalArgument(QStringLiteral("SITE"), QStringLiteral("The FTP site."));

    // Arguments arrive in the encoding of the locale, while toStdString below gives UTF-8, so the
    // texts stored from the parser in the command are UTF-8. The program's name stays in front
    // because parse() skips the first entry.
    QStringList arguments;
    for (const std::string& argument : Arguments)
        arguments << QString::fromLocal8Bit(argument);
    TParsedCommand parsed;
    // Fills in parsed and returns a copy of it, so that each check can end with "return
    // error(...)". Command then holds whatever had been read up to that point.
    const auto error = [&parsed](std::string text) {
        parsed.Outcome = TParsedCommand::Error;
        parsed.Text = std::move(text);
        return parsed;
    };
    // parse() reports a fault through its result, where process() would print a message and end
    // the program itself. An unknown option or a missing value is reported even when --help is
    // also given.
    if (!parser.parse(arguments)) return error(parser.errorText().toStdString());
    // Comes before the checks on SITE, so that --help works alone. It also wins over --version
    // when both are given.
    if (parser.isSet("help")) {
        parsed.Outcome = TParsedCommand::PrintText;
        parsed.Text = HelpText(parser);
        return parsed;
    }
    if (parser.isSet("version")) {
        parsed.Outcome = TParsedCommand::PrintText;
        // ORVANTA_VERSION must be a string literal, as it is joined to its neighbours at compile
        // time.
        parsed.Text = "orvanta-scan " ORVANTA_VERSION "\n";
        return parsed;
    }

    // A reference into parsed, so that what is filled in below is part of what gets returned.
    TScanCommand& command = parsed.Command;
    const QStringList sites = parser.positionalArguments();
    if (sites.size() > 1)
        return error("one SITE only; '" + sites[1].toStdString() + "' is another");
    // From here on a non-empty Saved means that no site is scanned, and the later checks rely on
    // that.
    if (parser.isSet("f")) {
        if (!sites.isEmpty()) return error("-f reads a saved scan in place of SITE: give one");
        command.Saved = parser.value("f").toStdString();
        // An empty Saved would count as "scan a site" below, and the --compare step would then
        // read sites[0] from an empty list.
        if (command.Saved.empty()) return error("-f: no FILE given");
    } else if (sites.isEmpty()) {
        return error("no SITE given");
    } else {
        command.Site = sites[0].toStdString();
    }
    if (parser.isSet("compare")) {
        command.CompareWith = parser.value("compare").toStdString();
        // With "--compare old.json new.json", where new.json is an existing file, Saved becomes
        // new.json and no server is asked. The test on Saved must stay first: with -f there is no
        // sites[0] to look at.
        if (command.Saved.empty() && QFileInfo(sites[0]).isFile()) command.Saved = command.Site;
    }
    // Must run before the options are read, so that --user and --dir override what the URL says.
    // For a saved scan it is skipped, which leaves Protocol at Ftp and Dir at "/".
    if (command.Saved.empty()) {
        const std::string bad = TakeSite(command);
        if (!bad.empty()) return error(bad);
    }
    try {
        if (parser.isSet("user")) {
            command.User = parser.value("user").toStdString();
            command.HaveUser = true;
        }
        // Read only when given, since the empty value of an absent --dir would wipe out the folder
        // set by TakeSite. The three fields after it are empty by default and need no such test.
        if (parser.isSet("dir")) command.Dir = parser.value("dir").toStdString();
        command.KeyFile = parser.value("key").toStdString();
        command.TrustedKey = parser.value("trust").toStdString();
        command.Endpoint = parser.value("endpoint").toStdString();
        // rfind from position 0 tests the start of the text alone. The isSet test keeps an absent
        // --trust, whose value is empty, from being refused.
        if (parser.isSet("trust") && command.TrustedKey.rfind("SHA256:", 0) != 0)
            throw EBadValue("--trust: '" + command.TrustedKey +
                            "' is not a fingerprint of the form SHA256:<base64>");
        if (parser.isSet("proxy")) {
            const TSiteAddress address = ParseSiteAddress(parser.value("proxy").toStdString());
            command.Proxy = address.Host;
            // Without a port in the text, ProxyPort keeps its default of 21.
            if (address.HasPort) command.ProxyPort = address.Port;
        }
        // An absent option and "auto" both leave Connections at kAutomaticConnections. Anything
        // else has to be a number from 1 to kMaxConnections.
        if (parser.isSet("connections") && parser.value("connections") != "auto")
            command.Connections =
                static_cast<int>(IntegerValue(parser, "connections", 1, kMaxConnections));
        if (parser.isSet("max-entries"))
            command.MaxEntries =
                static_cast<size_t>(IntegerValue(parser, "max-entries", 1, INT64_MAX));
        // 0 is a valid depth. MaxDepth is an optional, so the tests below ask whether the option
        // was given, not whether the depth is above zero.
        if (parser.isSet("max-depth"))
            command.MaxDepth =
                static_cast<int>(IntegerValue(parser, "max-depth", 0, kMaxFolderDepth + 1));
        if (parser.isSet("warn-at"))
            command.WarnAt = static_cast<int>(IntegerValue(parser, "warn-at", 0, 100));
        if (parser.isSet("largest"))
            command.Space.Largest =
                static_cast<size_t>(IntegerValue(parser, "largest", 1, kMaxLargestFiles));
        if (parser.isSet("cpanel-url")) {
            command.CpanelAddress = parser.value("cpanel-url").toStdString();
            if (command.CpanelAddress.rfind("https://", 0) != 0)
                throw EBadValue("--cpanel-url: '" + command.CpanelAddress +
                                "' is not an https:// address; the login goes nowhere else");
        } else if (parser.isSet("cpanel") && command.Saved.empty()) {
            // TakeSite has already parsed this same text without an error, as Saved is empty here.
            command.CpanelAddress = DefaultCpanelAddress(ParseSiteUrl(command.Site).Host);
        }
        if (parser.isSet("cluster-size"))
            command.ClusterSize =
                static_cast<double>(IntegerValue(parser, "cluster-size", 0, kMaxClusterSize));
        // Reads files, and comes last among the values, so a bad value in an earlier option is
        // reported before any pattern file is opened.
        command.Exclude = ExcludePatterns(parser);
    } catch (const EBadValue& bad) {
        // EBadValue is itself a std::exception, so this handler must stand first; otherwise its
        // finished message would get "--proxy:" put in front.
        return error(bad.what());
    } catch (const std::exception& bad) {
        // The prefix fits ParseSiteAddress. A new call in this block that can throw another
        // exception needs to turn it into an EBadValue, or it will be reported under --proxy.
        return error("--proxy: " + std::string(bad.what()));
    }
    command.Recursive = !parser.isSet("no-recursive");
    command.Stat = !parser.isSet("no-stat");
    command.Json = parser.isSet("json");
    command.HumanReadable = parser.isSet("human-readable");
    command.Space.ByType = parser.isSet("by-type");
    command.Space.ByAge = parser.isSet("by-age");
    command.Output = parser.value("output").toStdString();
    // An empty Output stands for "not saved" in the checks below, so --output "" is refused here
    // and not taken as an option left out.
    if (parser.isSet("output") && command.Output.empty()) return error("--output: no FILE given");
    if (parser.isSet("progress") && parser.isSet("quiet"))
        return error("--progress and --quiet exclude each other");
    if (parser.isSet("progress")) command.Progress = TProgressLines::Always;
    if (parser.isSet("quiet")) command.Progress = TProgressLines::Never;
    if (command.Json && command.MaxDepth)
        return error("--max-depth is for the text output, not --json");
    if (!command.CompareWith.empty() && command.MaxDepth)
        return error("--max-depth does not go with --compare");
    // With a saved scan Protocol is still Ftp, so --key is refused there too, as --endpoint is
    // further down.
    if (command.Protocol != TSiteProtocol::Sftp && parser.isSet("key"))
        return error("--key is for SFTP sites");
    // The panel's certificate is checked as an FTPS server's is.
    if ((command.Protocol == TSiteProtocol::Ftp || command.Protocol == TSiteProtocol::Dav) &&
        parser.isSet("trust") && command.CpanelAddress.empty())
        return error("--trust is for SFTP, FTPS, davs:// and S3 sites, and for --cpanel");
    // Asks the parser and not CpanelAddress, which stays empty when --cpanel is given with a saved
    // scan.
    if ((parser.isSet("cpanel") || parser.isSet("cpanel-url")) && !command.Saved.empty())
        return error("--cpanel asks a site's panel: give a SITE, not -f");
    // Patterns from --exclude-from count here as well, since both options fill the same list.
    if (!command.Saved.empty() && !command.Exclude.empty())
        return error("--exclude is for a scan of a site, not for a saved scan");
    command.Keep = parser.isSet("keep");
    command.History = parser.isSet("history");
    if (command.History && (!command.Saved.empty() || command.Keep || !command.Output.empty() ||
                            !command.CompareWith.empty() || command.MaxDepth))
        return error("--history lists the kept scans of a SITE and goes with --json, -h, --user "
                     "and --dir only");
    // Also covers --keep with --compare when SITE turned out to be a file, because Saved is set in
    // that case too.
    if (command.Keep && !command.Saved.empty())
        return error("--keep keeps a scan of a SITE, not a saved scan");
    if (command.Protocol != TSiteProtocol::S3 && parser.isSet("endpoint"))
        return error("--endpoint is for S3 sites");
    // Two documents in one stream could not be read back as either; the next check keeps the space
    // tables out of a saved scan for the same reason.
    if (command.Json && command.Output == "-")
        return error("--json and --output - would both write to standard output");
    if (command.Space.Any() && command.Output == "-")
        return error("--largest, --by-type and --by-age would write to standard output with "
                     "--output -");
    // Outcome still has its default, Scan, as the branches that set another value have all
    // returned.
    return parsed;
}
