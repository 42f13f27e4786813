// Writes the pictures of the space tables into a folder: the largest files, the space by type
// and by age of a hosting site (uploads, backups, logs, mail, a cache of many small files),
// each at the window's first size on the light and the dark theme. Not a test:
// tests/app/screenshot_space_tables.sh runs it.
//   app_space_tables_screenshots OUTPUT_DIR
#include "MainForm.h"
#include "MemorySite.h"
#include "ModalSteps.h"
#include "SpaceTablesForm.h"
#include "StringOverlapAlarm.h"
#include "WindowTestKit.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Builds a made-up hosting site as a JSON script of "ls -l" lines and photographs three space
// tables filled from it, without any server. Line writes one entry, Folder joins entries under a
// path, and HostingSite puts the folders together. For each theme, main opens a window, scans the
// script straight into its root list and saves one picture per view. Ages count back from the
// current time, so the tables look much the same whenever the program runs.
constexpr int64_t kDay = 24 * 60 * 60;

BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
// A listing line as "ls -l" writes it, SecondsAgo before now: the time of day for the last
// half year, else the year.
std::string Line(char Kind, int64_t Size, int64_t SecondsAgo, const std::string& Name)
{
    const std::time_t when = std::time(nullptr) - SecondsAgo;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char date[32];
    // The limit is strict: 179 days back gives the time of day, 180 days back gives the year and
    // loses the time. Both forms are 12 characters wide, since %e pads the day with a space.
    std::strftime(date, sizeof date, SecondsAgo < 180 * kDay ? "%b %e %H:%M" : "%b %e  %Y", &parts);
    // The line comes back already in JSON quotes and nothing in it is escaped, so Name must hold
    // no quote or backslash.
    return "\"" + std::string(1, Kind) + "rw-r--r-- 1 web web " + std::to_string(Size) + " " +
           date + " " + Name + "\"";
}
END_GCC12_STRING_OVERLAP_ALARM_OFF

std::string Folder(const std::string& Path, const std::vector<std::string>& Lines)
{
    // Lines must already be quoted, as Line returns them; an empty list still gives a valid empty
    // array.
    std::string text = "\"" + Path + "\": {\"lines\": [";
    for (size_t i = 0; i < Lines.size(); ++i)
        text += (i ? ", " : "") + Lines[i];
    return text + "]}";
}

std::string HostingSite()
{
    // A folder listed through this needs an entry of its own below, under its full path with a
    // slash at the end, to have contents.
    const auto dir = [](const char* name) { return Line('d', 4096, 30 * kDay, name); };
    std::vector<std::string> folders;
    folders.push_back(Folder("/", {dir("backups"), dir("logs"), dir("Maildir"), dir("public_html"),
                                   Line('-', 18000, 900 * kDay, "notes.txt")}));
    folders.push_back(
        Folder("/backups/", {Line('-', 912000000, 3 * kDay, "site-2026-12-28.wpress"),
                             Line('-', 905000000, 33 * kDay, "site-2026-11-28.wpress"),
                             Line('-', 184000000, 3 * kDay, "wordpress.sql"),
                             Line('-', 640000000, 400 * kDay, "old-site.tar.gz"),
                             Line('-', 95000000, 800 * kDay, "shop.sql.gz")}));
    folders.push_back(Folder("/logs/", {Line('-', 210000000, 0, "access_log"),
                                        Line('-', 48000000, 1 * kDay, "error_log"),
                                        Line('-', 190000000, 7 * kDay, "access_log.1"),
                                        Line('-', 160000000, 14 * kDay, "access_log.2.gz")}));
    folders.push_back(Folder("/Maildir/", {dir("cur"), dir("new")}));
    std::vector<std::string> mail;
    // Mail goes back in steps of 20 days, from today to 780 days ago, so the table by age gets
    // several months and years. From i = 9, at 180 days, the lines carry a year instead of a time.
    for (int i = 0; i < 40; ++i)
        mail.push_back(Line('-', 60000 + i * 37000, i * 20 * kDay,
                            "17" + std::to_string(10000000 + i) + ".M1P1.mail:2,S"));
    folders.push_back(Folder("/Maildir/cur/", mail));
    folders.push_back(Folder("/Maildir/new/", {Line('-', 2400000, 0, "1767225600.M9P9.mail")}));
    folders.push_back(Folder("/public_html/", {dir("uploads"), dir("cache"),
                                               Line('-', 28000, 200 * kDay, "index.php"),
                                               Line('-', 410000, 200 * kDay, "style.css"),
                                               Line('-', 3200000, 1300 * kDay, "brochure.pdf"),
                                               Line('-', 780000, 1300 * kDay, "fonts.woff2")}));
    std::vector<std::string> uploads;
    // Every third photo, from photo-0 on, is a .webp, which makes 20 of them beside 40 .jpg files.
    // The oldest is 59 * 35 = 2065 days old.
    for (int i = 0; i < 60; ++i)
        uploads.push_back(Line('-', 900000 + i * 61000, i * 35 * kDay,
                               "photo-" + std::to_string(i) + (i % 3 ? ".jpg" : ".webp")));
    uploads.push_back(Line('-', 58000000, 500 * kDay, "shop-tour.mp4"));
    uploads.push_back(Line('-', 7200000, 90 * kDay, "podcast-1.mp3"));
    folders.push_back(Folder("/public_html/uploads/", uploads));
    std::vector<std::string> cache;
    // The 3000 pages have 2000 to 2899 bytes each, about 7.3 MB together: many by count, yet
    // hardly more than the one podcast by size.
    for (int i = 0; i < 3000; ++i)
        cache.push_back(
            Line('-', 2000 + i % 900, (i % 60) * kDay, "page-" + std::to_string(i) + ".html"));
    folders.push_back(Folder("/public_html/cache/", cache));
    std::string script = "{\"folders\": {";
    for (size_t i = 0; i < folders.size(); ++i)
        script += (i ? ", " : "") + folders[i];
    return script + "}}";
}

} // namespace

// Returns 2 when there is no output folder, 1 when a picture could not be saved, and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::optional<QString> folder = ScreenshotFolder(argc, argv);
    if (!folder) return 2;
    const QString& out = *folder;
    TMemoryCredentialStore store;
    bool ok = true;
    for (const bool dark : {false, true}) {
        // Set before the window is created, so that it is built with the theme's colours.
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        TWindowRun run(store);
        // The start dialog is cancelled, so the window opens no site and its list is free to be
        // filled below.
        run.ShowAndAnswer([&] {
            QTest::mouseClick(Child<QPushButton>(run.SiteDialog(), "ButtonCancel"), Qt::LeftButton);
        });
        // The list belongs to this pass's window, so the reference must not outlive run.
        TFolderList& root = *run.Window().RootList;
        ScanMemorySite(HostingSite(), root);
        // The scan filled the list without going through the window, which therefore has to be
        // told to show it before the views are opened.
        run.Window().ShowFolder(&root);
        const QString theme = dark ? "-dark" : "";
        const std::pair<QAction*, QString> views[] = {
            {run.Window().MenuViewLargestFiles, "space-largest-files"},
            {run.Window().MenuViewByType, "space-by-type"},
            {run.Window().MenuViewByAge, "space-by-age"}};
        for (const auto& [item, name] : views) {
            item->trigger();
            // A failed save is remembered but does not stop the remaining pictures. The theme ends
            // the name, as in space-by-type-dark.png.
            ok &= SaveScreenshot(*run.Window().FormSpaceTables, out + "/" + name + theme + ".png");
        }
    }
    return ok ? 0 : 1;
}
