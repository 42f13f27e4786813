// One tree on disk, scanned over every source the tests have (each FTP server, FTPS, SFTP, S3,
// the in-memory site, a saved scan read back): each must give its entries, kinds, sizes and dates.
#include "AnonymousLogin.h"
#include "DavFixture.h"
#include "DavLister.h"
#include "FtpClient.h"
#include "MemorySite.h"
#include "NameOrder.h"
#include "NameText.h"
#include "S3Fixture.h"
#include "S3Lister.h"
#include "SavedScan.h"
#include "SftpLister.h"
#include "SshdFixture.h"
#include "StringOverlapAlarm.h"
#include "TlsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kDay = 24 * 60 * 60;
// A login shell on the SSH server may take seconds to start find.
constexpr TScanTimeouts kTimeouts{5, 5, 20};

// How finely a source gives the time of the last change. An FTP listing gives an old file's
// day and a recent one's minute; SFTP, find and a saved scan give the second.
enum class Precision { Day, Second };

struct Mode {
    const char* name;
    int connections;
    bool recursive;
    bool stat;
};

constexpr Mode kOneConnection{"one connection", 1, false, false};
constexpr Mode kFourConnections{"four connections", 4, false, false};
constexpr Mode kRecursive{"recursive listing", 1, true, false};
constexpr Mode kRecursiveFour{"recursive listing, four connections", 4, true, false};
constexpr Mode kStatFour{"STAT, four connections", 4, false, true};

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// 12:34:56 UTC on a day: the same day in every zone a server might list it in, and a time
// that a source keeping only minutes would not give back to the second.
int64_t On(int year, int month, int day)
{
    tm civil{};
    civil.tm_year = year - 1900;
    civil.tm_mon = month - 1;
    civil.tm_mday = day;
    civil.tm_hour = 12;
    civil.tm_min = 34;
    civil.tm_sec = 56;
    return timegm(&civil);
}

void SetChangeTime(const std::string& path, int64_t time)
{
    const timespec times[2] = {{time, 0}, {time, 0}};
    // A link's own time: every server here lists a link as itself, not as its target.
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

// The tree every source lists: files of no bytes, a few bytes and above 4 GiB (sparse), names
// with blanks (inside, doubled, at either end) and beyond ASCII, a nested folder and an empty
// one, a link to a file and a named pipe, each with a time of its own. All but one are older than
// half a year, so that Unix listings give their year; one is of last month, which they give with
// its clock time and no year.
struct DiskSite {
    DiskSite()
    {
        const int64_t lastMonth = On(1970, 1, 1) + (NowSeconds() / kDay - 40) * kDay;
        const struct {
            const char* path;
            long long size;
            int64_t time;
        } planted[] = {
            {"no bytes", 0, On(2019, 3, 15)},
            {"small.txt", 3, On(2020, 7, 4)},
            {"name with blanks.txt", 11, On(2021, 11, 30)},
            {" odd  blanks ", 2, On(2021, 11, 29)},
            {"Übung", 2, On(2021, 11, 28)},
            {"big.bin", (5LL << 30) + 7, On(2018, 2, 28)},
            {"recent.txt", 5, lastMonth},
            {"my folder/inner.txt", 42, On(2016, 5, 17)},
            {"my folder/deeper/leaf", 1, On(2015, 12, 24)},
            {"empty/", 0, On(2022, 1, 1)},
            // Last, since adding an entry to a folder changes the folder's time.
            {"my folder/deeper/", 0, On(2016, 10, 10)},
            {"my folder/", 0, On(2017, 8, 9)},
        };
        for (const auto& entry : planted)
            dir.Add(entry.path, entry.size);
        fs::create_symlink("small.txt", dir.Path() + "/link to small");
        if (mkfifo((dir.Path() + "/pipe").c_str(), 0644) != 0)
            throw std::runtime_error("cannot make a named pipe");
        SetChangeTime(dir.Path() + "/link to small", On(2019, 9, 9));
        SetChangeTime(dir.Path() + "/pipe", On(2014, 4, 4));
        for (const auto& entry : planted)
            SetChangeTime(dir.Path() + "/" + entry.path, entry.time);
    }
    std::string Start() const { return dir.Path() + "/"; }
    TempDir dir;
};

const char* KindName(TEntryKind kind)
{
    switch (kind) {
    case TEntryKind::File:
        return "file";
    case TEntryKind::Folder:
        return "folder";
    case TEntryKind::Link:
        return "link";
    case TEntryKind::Other:
        return "other";
    }
    return "?";
}

std::string TimeText(bool hasTime, int64_t time, Precision precision)
{
    if (!hasTime) return "no time";
    const time_t seconds = time;
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    strftime(text, sizeof text, precision == Precision::Day ? "%F" : "%F %T", &utc);
    return text;
}

// One entry of the canonical text: its path below the start folder, kind, size (a folder's
// the sum of everything below it) and time at the source's precision.
std::string EntryLine(const std::string& path, TEntryKind kind, double size, bool hasTime,
                      int64_t time, Precision precision)
{
    return path + " | " + KindName(kind) + " | " + std::to_string(static_cast<long long>(size)) +
           " | " + TimeText(hasTime, time, precision) + "\n";
}

struct Source;

// One source: how finely it gives times, whether it lists other kinds, the modes it is
// scanned in, and how it is started.
struct Row {
    const char* name;
    Precision precision;
    bool listsOtherKinds; // a named pipe, a device or a socket
    // An object store: no links, and folders made by keys, without a time of their own.
    bool keysOnly;
    std::vector<Mode> modes;
    std::unique_ptr<Source> (*start)(const DiskSite& site); // nothing where it cannot run here
    const char* unavailable; // why it is skipped then; "" for a source that always runs
    bool listsLinks = true;  // a symbolic link; WebDAV servers leave them out
};

std::string WithTarget(const fs::path& link)
{
    return link.filename().string() + " -> " + fs::read_symlink(link).string();
}

// The canonical text of the tree on disk, as a source of Row's kind lists it, in the tree's
// order: each folder's entries by name, each folder's own entries right after it. Adds the
// sizes below Folder to Total.
std::string DiskText(const fs::path& folder, const std::string& below, const Row& row,
                     int64_t& total)
{
    struct Item {
        std::string name;
        std::string text;
    };
    std::vector<Item> items;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0) throw std::runtime_error("lstat failed");
        const TEntryKind kind = S_ISDIR(info.st_mode)   ? TEntryKind::Folder
                                : S_ISLNK(info.st_mode) ? TEntryKind::Link
                                : S_ISREG(info.st_mode) ? TEntryKind::File
                                                        : TEntryKind::Other;
        if (kind == TEntryKind::Other && !row.listsOtherKinds) continue;
        if (kind == TEntryKind::Link && (!row.listsLinks || row.keysOnly)) continue;
        const std::string name =
            kind == TEntryKind::Link ? WithTarget(entry.path()) : entry.path().filename().string();
        int64_t size = kind == TEntryKind::Folder ? 0 : info.st_size;
        std::string inside;
        if (kind == TEntryKind::Folder)
            inside = DiskText(entry.path(), below + name + "/", row, size);
        total += size;
        items.push_back(
            {name, EntryLine(below + name, kind, size, kind != TEntryKind::Folder || !row.keysOnly,
                             info.st_mtime, row.precision) +
                       inside});
    }
    std::vector<std::string_view> names;
    for (const Item& item : items)
        names.push_back(item.name);
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    SortByName(names, order);
    std::string text;
    for (const size_t i : order)
        text += items[i].text;
    return text;
}

// The same text of a scanned tree, with every folder not read whole said so.
std::string TreeEntries(const TFolderList& list, const std::string& below, Precision precision)
{
    std::string text;
    if (const TReadError* trouble = list.ReadError())
        text += below + " not read whole: " + trouble->Error + "\n";
    for (size_t i = 0; i < list.Count(); ++i) {
        std::string name(list.Strings(i));
        if (name == "..") continue;
        const TFolderData& data = *list.Objects(i);
        if (data.ChildList()) name.erase(0, 1);
        text +=
            EntryLine(below + name, data.Kind, data.Size(), data.HasTime(), data.Time(), precision);
        if (data.ChildList()) text += TreeEntries(*data.ChildList(), below + name + "/", precision);
    }
    return text;
}

// A site serving the tree on disk, started for one row and scanned once per listing mode.
struct Source {
    virtual ~Source() = default;
    // Scans the site into Root; throws what the scan throws.
    virtual void Scan(const Mode& mode, TFolderList& root) = 0;
    std::string start = "/"; // the folder a scan starts at, the root's name
};

void ScanWith(const Mode& mode, const std::string& start, TFolderList& root,
              const std::function<TListerFactory(const std::atomic<bool>&)>& listers)
{
    std::atomic<bool> stop{false};
    TScanOptions options;
    options.Timeouts = kTimeouts;
    options.Connections = mode.connections;
    options.RecursiveListing = mode.recursive;
    options.Lister = listers(stop);
    root.SetRoot(start);
    root.Scan(stop, options);
}

struct FtpSource : Source {
    void Scan(const Mode& mode, TFolderList& root) override
    {
        ScanWith(mode, start, root, [&](const std::atomic<bool>& stop) {
            return FtpListerFactory(login, kTimeouts, mode.stat, stop);
        });
    }
    std::unique_ptr<TestCertificate> certificate; // outlives the server that shows it
    std::unique_ptr<ServerProcess> server;
    TFtpLogin login;
};

std::unique_ptr<Source> Serving(std::unique_ptr<ServerProcess> server, TFtpLogin login,
                                std::unique_ptr<TestCertificate> certificate = nullptr)
{
    if (!server) return nullptr;
    auto source = std::make_unique<FtpSource>();
    login.Host = server->Site();
    source->login = std::move(login);
    source->certificate = std::move(certificate);
    source->server = std::move(server);
    return source;
}

const TFtpLogin kAnonymous{"", kAnonymousUser, kAnonymousPassword, "", 21};

std::unique_ptr<Source> StartPyftpdSource(const DiskSite& site)
{
    return Serving(StartPyftpd(site.dir.Path()), kAnonymous);
}

std::unique_ptr<Source> StartPureFtpdSource(const DiskSite& site)
{
    return Serving(StartPureFtpd(site.dir.Path(), "tester", "pure secret"),
                   {"", "tester", "pure secret", "", 21});
}

std::unique_ptr<Source> StartVsftpdSource(const DiskSite& site)
{
    return Serving(StartVsftpd(site.dir.Path()), kAnonymous);
}

// TLS on the control and every data connection, the certificate trusted by its fingerprint.
std::unique_ptr<Source> StartVsftpdTlsSource(const DiskSite& site)
{
    auto certificate = std::make_unique<TestCertificate>();
    TFtpLogin login = kAnonymous;
    login.Protocol = TSiteProtocol::Ftpes;
    login.TrustedCertificate = certificate->Fingerprint();
    auto server = StartVsftpdTls(site.dir.Path(), *certificate, false);
    return Serving(std::move(server), login, std::move(certificate));
}

struct SftpSource : Source {
    void Scan(const Mode& mode, TFolderList& root) override
    {
        ScanWith(mode, start, root, [&](const std::atomic<bool>& stop) {
            return SftpListerFactory(sshd.Login(), kTimeouts, stop);
        });
    }
    SshdServer sshd;
};

std::unique_ptr<SftpSource> StartSftp(const DiskSite& site)
{
    if (!fs::exists("/usr/sbin/sshd")) return nullptr;
    auto source = std::make_unique<SftpSource>();
    source->start = site.Start();
    return source;
}

std::unique_ptr<Source> StartSftpSource(const DiskSite& site) { return StartSftp(site); }

struct S3Source : Source {
    void Scan(const Mode& mode, TFolderList& root) override
    {
        ScanWith(mode, start, root, [&](const std::atomic<bool>& stop) {
            return S3ListerFactory(S3rverLogin(*server, "tree"), kTimeouts, stop);
        });
    }
    std::unique_ptr<ServerProcess> server;
};

std::unique_ptr<Source> StartS3Source(const DiskSite& site)
{
    auto server = StartS3rver(site.dir.Path(), "tree");
    if (!server) return nullptr;
    auto source = std::make_unique<S3Source>();
    source->server = std::move(server);
    return source;
}

// "Jan 02  2019" as ls writes a date of more than half a year ago, "Jan 02 12:34" a later one.
std::string UnixDate(int64_t time)
{
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t seconds = time;
    tm utc{};
    gmtime_r(&seconds, &utc);
    std::ostringstream text;
    text << kMonths[utc.tm_mon] << " " << std::setfill('0') << std::setw(2) << utc.tm_mday << " ";
    if (NowSeconds() - time < 180 * kDay)
        text << std::setw(2) << utc.tm_hour << ":" << std::setw(2) << utc.tm_min;
    else
        text << " " << utc.tm_year + 1900;
    return text.str();
}

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// The tree on disk as a script of "ls -l" lines, folder by folder.
std::string ListingScript(const std::string& top)
{
    QJsonObject folders;
    const auto addFolder = [&](const fs::path& folder, const std::string& path) {
        QJsonArray lines;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            struct stat info {};
            if (lstat(entry.path().c_str(), &info) != 0) throw std::runtime_error("lstat failed");
            const char type = S_ISDIR(info.st_mode)    ? 'd'
                              : S_ISLNK(info.st_mode)  ? 'l'
                              : S_ISFIFO(info.st_mode) ? 'p'
                                                       : '-';
            const std::string name =
                type == 'l' ? WithTarget(entry.path()) : entry.path().filename().string();
            const std::string line = std::string(1, type) + "rw-r--r-- 1 owner group " +
                                     std::to_string(info.st_size) + " " + UnixDate(info.st_mtime) +
                                     " " + name;
            lines.append(QString::fromStdString(line));
        }
        folders[QString::fromStdString(path)] = QJsonObject{{"lines", lines}};
    };
    addFolder(top, "/");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top))
        if (entry.is_directory() && !entry.is_symlink())
            addFolder(entry.path(), "/" + fs::relative(entry.path(), top).string() + "/");
    return QJsonDocument(QJsonObject{{"folders", folders}}).toJson().toStdString();
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

struct MemorySource : Source {
    explicit MemorySource(const DiskSite& site) : memory(ListingScript(site.dir.Path())) {}
    void Scan(const Mode& mode, TFolderList& root) override
    {
        ScanWith(mode, start, root, [&](const std::atomic<bool>&) { return memory.Listers(); });
    }
    TMemorySite memory;
};

std::unique_ptr<Source> StartMemorySource(const DiskSite& site)
{
    return std::make_unique<MemorySource>(site);
}

// The SFTP scan of the tree, written as a saved scan and read back: the file must keep every
// kind, time and size, and the root's name, which the reader takes from the file alone.
struct SavedSource : Source {
    void Scan(const Mode& mode, TFolderList& root) override
    {
        TFolderList scanned(nullptr, "");
        sftp->Scan(mode, scanned);
        std::ostringstream file;
        WriteSavedScan(file, scanned, {"orvanta-test", "1", NowSeconds(), 4096});
        ReadSavedScan(QByteArray::fromStdString(file.str()), root);
    }
    std::unique_ptr<SftpSource> sftp;
};

std::unique_ptr<Source> StartSavedSource(const DiskSite& site)
{
    auto sftp = StartSftp(site);
    if (!sftp) return nullptr;
    auto source = std::make_unique<SavedSource>();
    source->start = sftp->start;
    source->sftp = std::move(sftp);
    return source;
}

struct DavSource : Source {
    void Scan(const Mode& mode, TFolderList& root) override
    {
        ScanWith(mode, start, root, [&](const std::atomic<bool>& stop) {
            return DavListerFactory(login, kTimeouts, stop);
        });
    }
    std::unique_ptr<TestCertificate> certificate; // outlives the server that shows it
    std::unique_ptr<ServerProcess> server;
    TDavLogin login;
};

std::unique_ptr<Source> ServingDav(std::unique_ptr<ServerProcess> server, std::string start,
                                   const ApacheDavOptions& options,
                                   std::unique_ptr<TestCertificate> certificate = nullptr)
{
    if (!server) return nullptr;
    auto source = std::make_unique<DavSource>();
    source->login = DavLoginFor(*server, options);
    source->start = std::move(start);
    source->certificate = std::move(certificate);
    source->server = std::move(server);
    return source;
}

std::unique_ptr<Source> StartApacheSource(const DiskSite& site)
{
    return ServingDav(StartApacheDav(site.dir.Path()), "/dav/", {});
}

// Digest over TLS, the certificate trusted by its fingerprint.
std::unique_ptr<Source> StartApacheTlsSource(const DiskSite& site)
{
    auto certificate = std::make_unique<TestCertificate>();
    ApacheDavOptions options;
    options.auth = "digest";
    options.certificate = certificate.get();
    auto server = StartApacheDav(site.dir.Path(), options);
    return ServingDav(std::move(server), "/dav/", options, std::move(certificate));
}

std::unique_ptr<Source> StartRcloneSource(const DiskSite& site)
{
    ApacheDavOptions none;
    none.auth = "none";
    return ServingDav(StartRcloneDav(site.dir.Path()), "/", none);
}

const char kNeedsRoot[] = "runs only as root, unpacked by scripts/install-deps.sh";

// Every server here lists a link as itself, "name -> target" with the link's own size and
// time, in every mode: none follows or hides it.
const Row kRows[] = {
    {"pyftpdlib",
     Precision::Day,
     true,
     false,
     {kOneConnection, kFourConnections, kStatFour},
     &StartPyftpdSource,
     ""},
    // pure-ftpd leaves out of its listings every entry that is neither a file, a folder nor a
    // link: the named pipe is not there, in any mode.
    {"pure_ftpd",
     Precision::Day,
     false,
     false,
     {kOneConnection, kFourConnections, kRecursive, kRecursiveFour, kStatFour},
     &StartPureFtpdSource,
     "pure-ftpd runs only as root, with pure-ftpd installed"},
    // vsftpd ignores "LIST -R": the recursive listing would be the folder-by-folder one.
    {"vsftpd",
     Precision::Day,
     true,
     false,
     {kOneConnection, kFourConnections, kStatFour},
     &StartVsftpdSource,
     kNeedsRoot},
    {"vsftpd_over_TLS",
     Precision::Day,
     true,
     false,
     {kOneConnection, kFourConnections, kStatFour},
     &StartVsftpdTlsSource,
     kNeedsRoot},
    {"sshd_over_SFTP",
     Precision::Second,
     true,
     false,
     {kOneConnection, kFourConnections, kRecursive, kRecursiveFour},
     &StartSftpSource,
     "OpenSSH's sshd is not installed"},
    // Apache and rclone leave links and named pipes out of their answers. Apache refuses
    // Depth: infinity, rclone answers it: the recursive modes take both ways.
    {"apache_mod_dav",
     Precision::Second,
     false,
     false,
     {kOneConnection, kFourConnections, kRecursiveFour},
     &StartApacheSource,
     "Apache (apache2-bin) is not installed",
     false},
    {"apache_mod_dav_over_TLS_digest",
     Precision::Second,
     false,
     false,
     {kOneConnection, kFourConnections},
     &StartApacheTlsSource,
     "Apache (apache2-bin) is not installed",
     false},
    {"rclone_serve_webdav",
     Precision::Second,
     false,
     false,
     {kOneConnection, kFourConnections, kRecursive, kRecursiveFour},
     &StartRcloneSource,
     "rclone is not installed",
     false},
    {"memory_site",
     Precision::Day,
     true,
     false,
     {kOneConnection, kFourConnections},
     &StartMemorySource,
     ""},
    // Each file is an object, each folder a marker; the link and the pipe are not there.
    {"s3rver",
     Precision::Second,
     false,
     true,
     {kOneConnection, kFourConnections, kRecursive, kRecursiveFour},
     &StartS3Source,
     kNoS3rver},
    // The mode is the saved SFTP scan's: the reader lists the file with a lister of its own.
    {"saved_scan",
     Precision::Second,
     true,
     false,
     {kOneConnection},
     &StartSavedSource,
     "OpenSSH's sshd, whose scan is saved, is not installed"},
};

// A row by its name in GoogleTest's messages.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class EverySource : public testing::TestWithParam<Row> {};

TEST_P(EverySource, ListsTheTreeOnDisk)
{
    const Row& row = GetParam();
    SetNameOrder(&SortNamesForPeople);
    const DiskSite site;
    const std::unique_ptr<Source> source = row.start(site);
    if (!source) GTEST_SKIP() << row.unavailable;
    int64_t total = 0;
    const std::string expected = DiskText(site.dir.Path(), "", row, total);
    for (const Mode& mode : row.modes) {
        SCOPED_TRACE(mode.name);
        TFolderList root(nullptr, "");
        try {
            source->Scan(mode, root);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(InvariantViolation(root), "");
        EXPECT_EQ(TreeEntries(root, "", row.precision), expected);
        EXPECT_EQ(root.RootName(), source->start);
    }
}

INSTANTIATE_TEST_SUITE_P(Conformance, EverySource, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
