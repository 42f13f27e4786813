// Scan test helpers; see ScanFixture.h.
#include "ScanFixture.h"

#include "AnonymousLogin.h"
#include "FtpClient.h"
#include "NameOrder.h"
#include "NameText.h"
#include "TreeWalk.h"

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

// Makes file trees on disk, starts FTP servers over them and inspects what a scan found. A test
// fills a TempDir, starts a server on its path, gives the server's site to a ScanRun and calls
// Scan, which uses an FTP lister unless the test set another. The resulting tree can be turned
// into text by TreeText or checked by HardLinkRepeats and InvariantViolation. Except for
// StartPyftpd, the starters of real servers return null where the server cannot run, so callers
// must check.
TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "orvanta-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards pattern is
    // the path of the new folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a failed removal there instead of throwing, which a
    // destructor must not do. The folder is then left behind.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempDir::Add(const std::string& relative, long long size) const
{
    const fs::path target = fs::path(path_) / relative;
    // A name ending in "/" makes a folder and ignores size: "x/y/" makes x and y, while "x/c.txt"
    // makes x and then the file.
    if (!relative.empty() && relative.back() == '/') {
        fs::create_directories(target);
        return;
    }
    fs::create_directories(target.parent_path());
    std::ofstream(target).close();
    // Sets the length without writing content, so the file reads as zeros. A negative size would
    // become a huge one in the cast.
    fs::resize_file(target, static_cast<uintmax_t>(size));
}

void AddExampleTree(const TempDir& site)
{
    site.Add("a.txt", 10);
    site.Add("b.txt", 20);
    site.Add("x/c.txt", 5);
    site.Add("x/y/");
    // Has to come last, since adding an entry changes the date of the folder it goes into.
    DateLongPast(site);
}

void AddHardLinkedTree(const TempDir& site)
{
    site.Add("three", 1000);
    site.Add("one", 7);
    site.Add("d1/two", 200);
    site.Add("d2/");
    // The file of 1000 bytes now has three names and, below, the one of 200 gets two. Counted by
    // name the tree holds 3407 bytes, counted by file 1207.
    fs::create_hard_link(site.Path() + "/three", site.Path() + "/three again");
    fs::create_hard_link(site.Path() + "/three", site.Path() + "/d2/three");
    fs::create_hard_link(site.Path() + "/d1/two", site.Path() + "/d2/two");
}

void DateLongPast(const TempDir& site)
{
    // Midnight UTC on 15 January 2020. Listings in the style of ls give a year instead of a clock
    // time for dates this old.
    const auto longPast = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(2020) / 1 / 15)));
    // The iterator visits files and folders below the site, but not the site's own folder, which
    // keeps its date.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site.Path()))
        fs::last_write_time(entry.path(), longPast);
}

std::unique_ptr<ServerProcess> StartPyftpd(const std::string& root, const std::string& user,
                                           const std::string& password)
{
    std::vector<std::string> argv = {SystemPython(), SupportScript("pyftpd_server.py"), root};
    // With an empty user the password is not passed on either.
    if (!user.empty()) argv.insert(argv.end(), {"--user", user, "--password", password});
    return std::make_unique<ServerProcess>(argv);
}

std::unique_ptr<ServerProcess> StartPureFtpd(const std::string& root, const std::string& user,
                                             const std::string& password,
                                             const std::vector<std::string>& Arguments)
{
    // Needs root rights as well as the program, so a null result does not tell which of them is
    // missing.
    if (geteuid() != 0 || !fs::exists("/usr/sbin/pure-ftpd")) return nullptr;
    std::vector<std::string> argv = {SystemPython(), SupportScript("pureftpd_server.py"), root,
                                     user, password};
    argv.insert(argv.end(), Arguments.begin(), Arguments.end());
    return std::make_unique<ServerProcess>(argv);
}

namespace {

// A server run from its package unpacked by scripts/install-deps.sh, by its script in
// tests/support with the unpacked folder and the site's root; nothing where it cannot run here.
std::unique_ptr<ServerProcess> StartUnpacked(const std::string& package, const std::string& binary,
                                             const std::string& script, const std::string& root,
                                             const std::vector<std::string>& Arguments)
{
    const std::string unpacked = "/opt/orvanta-test-servers/" + package;
    // binary starts with "/", so plain joining gives a path such as
    // "/opt/orvanta-test-servers/vsftpd/usr/sbin/vsftpd".
    if (geteuid() != 0 || !fs::exists(unpacked + binary)) return nullptr;
    std::vector<std::string> argv = {SystemPython(), SupportScript(script), unpacked, root};
    argv.insert(argv.end(), Arguments.begin(), Arguments.end());
    return std::make_unique<ServerProcess>(argv);
}

} // namespace

std::unique_ptr<ServerProcess> StartVsftpd(const std::string& root,
                                           const std::vector<std::string>& TlsArguments)
{
    return StartUnpacked("vsftpd", "/usr/sbin/vsftpd", "vsftpd_server.py", root, TlsArguments);
}

std::unique_ptr<ServerProcess> StartProftpd(const std::string& root,
                                            const std::vector<std::string>& Arguments)
{
    return StartUnpacked("proftpd-core", "/usr/sbin/proftpd", "proftpd_server.py", root, Arguments);
}

ScriptedServer::ScriptedServer(const std::string& scriptJson)
{
    const std::string script = dir_.Path() + "/script.json";
    std::ofstream(script) << scriptJson;
    process_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        SystemPython(), SupportScript("scripted_ftpd.py"), script, dir_.Path() + "/commands.log"});
}

std::string ReadWholeFile(const std::string& Path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ScriptedServer::CommandLog() const
{
    return ReadWholeFile(dir_.Path() + "/commands.log");
}

ScanRun::ScanRun(const std::string& site, const std::string& startDir)
{
    login = TFtpLogin{site, kAnonymousUser, kAnonymousPassword, "", 21};
    options.Timeouts = {5, 5, 2};
    SetNameOrder(&SortNamesForPeople);
    root.SetRoot(startDir);
    // The callback holds this object's address, so a ScanRun must stay where it was built.
    options.OnProgress = [this](const TScanProgress& now) {
        progress.push_back("Scanning " + now.Folder + "...");
    };
}

void ScanRun::Scan()
{
    // The default lister goes into a copy. options stays without one, so a second Scan builds its
    // lister from the login and timeouts as they are then.
    TScanOptions scan = options;
    if (!scan.Lister) scan.Lister = FtpListerFactory(login, scan.Timeouts, scan.StatListing, stop);
    root.Scan(stop, scan);
}

std::string TreeText(const TFolderList& list)
{
    std::ostringstream out;
    for (size_t i = 0; i < list.Count(); ++i) {
        const TFolderData& data = *list.Objects(i);
        // Size, then number of files. A folder x with one file of 5 bytes reads
        // "x=5/1[c.txt=5/1]".
        out << (i ? " " : "") << list.Strings(i) << "=" << data.Size() << "/" << data.FileCount();
        if (!data.ChildList()) continue;
        // An error stands between the numbers and the bracket, and the entries that were read
        // still follow. Unread lines can appear without an error text, as "<3 unread>".
        if (const TReadError* error = data.ChildList()->ReadError()) {
            if (!error->Error.empty())
                out << "<" << (error->CutShort ? "cut: " : "") << error->Error << ">";
            if (error->UnreadLines) out << "<" << error->UnreadLines << " unread>";
        }
        out << "[" << TreeText(*data.ChildList()) << "]";
    }
    return out.str();
}

std::vector<std::string> HardLinkRepeats(const TFolderList& list)
{
    std::vector<std::string> paths;
    WalkTree(list, {[&](const TTreeVisit& visit) {
                        // The path is cut to start at the last "/" of the list's own path. For a
                        // list at "/site/", 6 characters long, substr(5) turns "/site/d2/" into
                        // "/d2/", and the result is "/d2/three".
                        if (visit.Data().IsHardLinkRepeat())
                            paths.push_back(visit.List.Path().substr(list.Path().size() - 1) +
                                            std::string(visit.List.Strings(visit.Index)));
                        return visit.Data().ChildList() != nullptr;
                    },
                    {}});
    // Sorted so that the result does not depend on the order of the walk.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string InvariantViolation(const TFolderList& list)
{
    // Whole byte counts add up exactly in a double up to 2^53, which allows the plain comparison
    // at the end.
    double total = 0;
    int files = 0, folders = 0;
    for (size_t i = 0; i < list.Count(); ++i) {
        const TFolderData& data = *list.Objects(i);
        const bool folder = data.Kind == TEntryKind::Folder;
        // A folder must have a child list and a file must not. The entry ".." is the exception, a
        // folder that needs none.
        if (folder != (data.ChildList() || list.Strings(i) == ".."))
            return list.Path() + ": wrong kind of " + std::string(list.Strings(i));
        total += data.Size();
        files += data.FileCount();
        if (data.ChildList()) {
            if (data.ChildList()->Parent != &list) return list.Path() + ": wrong parent below";
            // Counts the folder itself and those below it: if x holds just y, x adds 2. The entry
            // ".." adds nothing.
            folders += 1 + data.ChildList()->FolderCount;
            // Goes down before comparing this list's totals, so a wrong sum is reported where it
            // arises and not first at the top.
            const std::string below = InvariantViolation(*data.ChildList());
            if (!below.empty()) return below;
        }
    }
    if (list.Total != total || list.FileCount != files || list.FolderCount != folders)
        return list.Path() + ": totals are not the sums of the entries";
    return "";
}
