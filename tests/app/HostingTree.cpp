// The generated hosting site; see HostingTree.h.
#include "HostingTree.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Writes the export's nested arrays: a folder is an array of its info and its entries.
class TExport {
public:
    // The outer array stays open here, and its trailing comma lets the root folder follow
    // directly; Finish adds the closing bracket.
    TExport() { Text = R"([1,2,{"progname":"orvanta","progver":"1","timestamp":1767225600},)"; }
    // Leaves the folder's array open after its info object, so later entries land inside it until
    // the matching Close. Names go in unescaped and must hold no quote or backslash.
    void Open(const std::string& Name)
    {
        Comma();
        Text += R"([{"name":")" + Name + "\"}";
        Fresh = false;
    }
    void Close()
    {
        Text += ']';
        Fresh = false;
    }
    void File(const std::string& Name, int64_t Size, int64_t Time)
    {
        Comma();
        // A line that outgrows this buffer would be cut off and break the JSON, so names have to
        // stay short.
        char line[256];
        std::snprintf(line, sizeof line, R"({"name":"%s","asize":%lld,"dsize":%lld,"mtime":%lld})",
                      Name.c_str(), static_cast<long long>(Size), static_cast<long long>(Size),
                      static_cast<long long>(Time));
        Text += line;
    }
    // Closes only the outer array: each Open needs its Close before this.
    QByteArray Finish() { return QByteArray::fromStdString(Text + "]"); }

private:
    void Comma()
    {
        // After Open the text ends in "}", so even a folder's first entry needs a comma to part it
        // from the info object.
        if (!Fresh && Text.back() != ',') Text += ',';
    }
    std::string Text;
    bool Fresh = true;
};

// The same numbers on every run.
class TNumbers {
public:
    // Both ends are included. Each call moves State on, so a call added or dropped changes the
    // numbers drawn after it.
    int64_t Between(int64_t Low, int64_t High)
    {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, since the low bits of such a generator repeat after
        // short periods. A span wider than 2^31 would never reach its top values.
        return Low + static_cast<int64_t>((State >> 33) % static_cast<uint64_t>(High - Low + 1));
    }

private:
    uint64_t State = 42;
};

constexpr int64_t kMB = 1024 * 1024;
constexpr int64_t kDay = 86400;
constexpr int64_t kLatest = 1767225600; // 2026-01-01

void Uploads(TExport& Out, TNumbers& Random)
{
    Out.Open("uploads");
    for (int year = 2019; year <= 2025; ++year) {
        Out.Open(std::to_string(year));
        for (int month = 1; month <= 12; ++month) {
            char name[8];
            std::snprintf(name, sizeof name, "%02d", month);
            Out.Open(name);
            // Years count as 365 days and months as 30: 2025/12 falls on kLatest, 2019/01 lies 6 *
            // 365 + 11 * 30 = 2520 days before it.
            const int64_t when = kLatest - (2025 - year) * 365 * kDay - (12 - month) * 30 * kDay;
            const int photos = int(Random.Between(6, 30));
            for (int i = 0; i < photos; ++i) {
                const std::string photo = "IMG_" + std::to_string(1000 + i) + ".jpg";
                Out.File(photo, Random.Between(kMB, 6 * kMB), when);
                Out.File("IMG_" + std::to_string(1000 + i) + "-300x200.jpg",
                         Random.Between(15000, 40000), when);
            }
            // About one month in four gets a video; its size is drawn only then.
            if (Random.Between(0, 3) == 0)
                Out.File("promo-video.mp4", Random.Between(40 * kMB, 180 * kMB), when);
            Out.Close();
        }
        Out.Close();
    }
    Out.Close();
}

void Cache(TExport& Out, TNumbers& Random, int Files)
{
    Out.Open("cache");
    for (int folder = 0; folder < 256; ++folder) {
        char name[4];
        std::snprintf(name, sizeof name, "%02x", folder);
        Out.Open(name);
        // The remainder goes one each to the first folders: 1000 files give 232 folders of 4 and
        // 24 of 3. With 0 files the 256 folders are still written, empty.
        const int here = Files / 256 + (folder < Files % 256 ? 1 : 0);
        // The factor keeps page numbers distinct across folders while each holds fewer than 100000
        // files.
        for (int i = 0; i < here; ++i)
            Out.File("page-" + std::to_string(folder * 100000 + i) + ".html.gz",
                     Random.Between(2000, 24000), kLatest - Random.Between(0, 20) * kDay);
        Out.Close();
    }
    Out.Close();
}

void Site(TExport& Out, TNumbers& Random, int CacheFiles)
{
    Out.Open("public_html");
    Out.Open("wp-content");
    Uploads(Out, Random);
    // Draws two numbers per file, so another CacheFiles also changes the plugins, backups, logs
    // and mail written afterwards, but not the uploads.
    Cache(Out, Random, CacheFiles);
    Out.Open("plugins");
    for (const char* plugin : {"woocommerce", "jetpack", "wordfence", "yoast-seo", "akismet",
                               "contact-form-7", "elementor", "updraftplus"}) {
        Out.Open(plugin);
        const int files = int(Random.Between(40, 160));
        for (int i = 0; i < files; ++i)
            Out.File("file-" + std::to_string(i) + ".php", Random.Between(2000, 400000),
                     kLatest - 200 * kDay);
        Out.Close();
    }
    Out.Close();
    Out.Close();
    // plugins and wp-content are closed by now, so these two files lie directly in public_html.
    Out.File("index.php", 405, kLatest - 900 * kDay);
    Out.File("wp-config.php", 3100, kLatest - 900 * kDay);
    Out.Close();
}

void Backups(TExport& Out, TNumbers& Random)
{
    Out.Open("backups");
    for (int week = 0; week < 6; ++week) {
        // Week 0 is the newest, named week52; the last, week47, is 35 days older.
        const int64_t when = kLatest - week * 7 * kDay;
        Out.File("site-2025-week" + std::to_string(52 - week) + ".tar.gz",
                 Random.Between(600 * kMB, 900 * kMB), when);
        Out.File("db-2025-week" + std::to_string(52 - week) + ".sql.gz",
                 Random.Between(90 * kMB, 140 * kMB), when);
    }
    Out.Close();
}

void Logs(TExport& Out, TNumbers& Random)
{
    Out.Open("logs");
    Out.File("access.log", 310 * kMB, kLatest);
    Out.File("error.log", 24 * kMB, kLatest);
    for (int i = 1; i <= 14; ++i)
        Out.File("access.log." + std::to_string(i) + ".gz", Random.Between(20 * kMB, 40 * kMB),
                 kLatest - i * kDay);
    Out.Close();
}

void Mail(TExport& Out, TNumbers& Random)
{
    Out.Open("mail");
    Out.Open("example.com");
    for (const char* box : {"info", "sales", "support"}) {
        Out.Open(box);
        Out.Open("cur");
        const int mails = int(Random.Between(600, 1800));
        // Every fortieth mail, from the first on, may reach 8 MB instead of 90000 bytes, as if it
        // had attachments.
        for (int i = 0; i < mails; ++i)
            Out.File("17" + std::to_string(10000000 + i) + ".M1P2.host:2,S",
                     Random.Between(3000, i % 40 == 0 ? 8 * kMB : 90000),
                     kLatest - Random.Between(0, 900) * kDay);
        Out.Close();
        Out.Open("new");
        for (int i = 0; i < 20; ++i)
            Out.File("17" + std::to_string(20000000 + i) + ".M3P4.host",
                     Random.Between(3000, 60000), kLatest);
        Out.Close();
        Out.Close();
    }
    Out.Close();
    Out.Close();
}

} // namespace

QByteArray HostingScanJson(int CacheFiles)
{
    // One writer and one number source pass through all the parts, so their order settles both the
    // layout and the sizes.
    TExport out;
    TNumbers random;
    out.Open("/home/shop");
    Site(out, random, CacheFiles);
    Backups(out, random);
    Logs(out, random);
    Mail(out, random);
    out.Open("tmp");
    out.File("sess_a81f2c", 120, kLatest);
    out.Close();
    out.Close();
    return out.Finish();
}
