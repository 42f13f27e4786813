// The space tables beside the window, on the offscreen platform: View > By type, By age and
// Largest files for the folder shown, following it from folder to folder, a largest file
// shown in its folder, the growth beside an earlier scan, and emptied before the tree goes.
#include "MainForm.h"
#include "MemorySite.h"
#include "ModalSteps.h"
#include "SpaceTablesForm.h"
#include "WindowTestKit.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Five files in three folders, each of a different kind in the table by type. The expected texts
// come from dividing by 1024: 90000 bytes read 87.9 KB and 7000 read 6.8 KB, while 1000 is below
// one KB and stays 1000 B.
constexpr const char* kSite = R"({"folders": {
    "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 backup", "drwxr-xr-x 2 o g 0 Jan 1 2024 www",
                    "-rw-r--r-- 1 o g 3000 Jan 15 2021 error_log"]},
    "/backup/": {"lines": ["-rw-r--r-- 1 o g 90000 Aug 8 2024 db.sql",
                           "-rw-r--r-- 1 o g 50000 Mar 1 2023 site.tar.gz"]},
    "/www/": {"lines": ["-rw-r--r-- 1 o g 7000 Jun 30 2019 logo.png",
                        "-rw-r--r-- 1 o g 1000 Jun 30 2019 index.php"]}}})";

// The earlier state has no /backup/, error_log or index.php, and its logo.png is 2000 bytes, so
// the growth test meets both new files and one that grew.
constexpr const char* kOlderSite = R"({"folders": {
    "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2024 www"]},
    "/www/": {"lines": ["-rw-r--r-- 1 o g 2000 Jun 30 2019 logo.png"]}}})";

// Searches only the direct entries of Folder, where a folder's name carries a leading slash
// ("/www"). An unknown name gives nullptr, so pass one that the scanned site holds.
const TFolderList* Subfolder(const TFolderList& Folder, std::string_view Name)
{
    for (size_t i = 0; i < Folder.Count(); ++i)
        if (Folder.Strings(i) == Name) return Folder.Objects(i)->ChildList();
    return nullptr;
}

// The table's lines, a line's columns joined by "|", a month's after its year's.
QStringList TableLines(const TFormMain& Window)
{
    const QTreeWidget& table = *Window.FormSpaceTables->TableSpace;
    QStringList lines;
    const auto add = [&](const QTreeWidgetItem& item, const QString& indent) {
        QStringList columns;
        // Hidden columns drop out, so one helper serves the table with and without its growth.
        // Column 3 is left out even when visible, which puts the growth right after the file
        // count.
        for (int column = 0; column < table.columnCount(); ++column)
            if (!table.isColumnHidden(column) && column != 3) columns << item.text(column);
        lines << indent + columns.join("|");
    };
    // Walks two levels, whether or not an item is expanded; anything nested deeper would not reach
    // the comparison.
    for (int i = 0; i < table.topLevelItemCount(); ++i) {
        add(*table.topLevelItem(i), "");
        for (int j = 0; j < table.topLevelItem(i)->childCount(); ++j)
            add(*table.topLevelItem(i)->child(j), "  ");
    }
    return lines;
}

// Qt Test calls init() before each test function and cleanup() after it, so every test starts with
// a new window on the tree of kSite and may change either freely.
class SpaceTablesWindowTest : public QObject {
    Q_OBJECT
    TMemoryCredentialStore Store;
    // Declared after Store so that it is destroyed first. Window() and Root() dereference it and
    // hold only between init() and cleanup(); Root() looks up RootList at each call, so it also
    // finds a tree loaded later.
    std::unique_ptr<TWindowRun> Run;
    TFormMain& Window() { return Run->Window(); }
    TFolderList& Root() { return *Window().RootList; }

private slots:
    void init()
    {
        ForgetSettings();
        Run = std::make_unique<TWindowRun>(Store);
        // Cancelling the site dialog leaves the window without a site, and the tree is then filled
        // from kSite instead.
        Run->ShowAndAnswer([&] {
            QTest::mouseClick(Child<QPushButton>(Run->SiteDialog(), "ButtonCancel"),
                              Qt::LeftButton);
        });
        ScanMemorySite(kSite, Root());
        Window().ShowFolder(&Root());
    }
    void cleanup() { Run.reset(); }

    void tablesFollowTheFolderShown()
    {
        Window().MenuViewByType->trigger();
        QVERIFY(Window().FormSpaceTables->isVisible());
        QCOMPARE(TableLines(Window()),
                 (QStringList{"Databases|87.9 KB|1", "Archives|48.8 KB|1", "Images|6.8 KB|1",
                              "Logs|2.9 KB|1", "Code|1000 B|1"}));
        // 2019 adds up logo.png and index.php: 8000 bytes, 7.8 KB in 2 files.
        Window().MenuViewByAge->trigger();
        QCOMPARE(TableLines(Window()), (QStringList{"2019|7.8 KB|2", "2021|2.9 KB|1",
                                                    "2023|48.8 KB|1", "2024|87.9 KB|1"}));
        // Into /www/: the tables follow the folder shown.
        Window().ShowFolder(Subfolder(Root(), "/www"));
        QCOMPARE(TableLines(Window()), QStringList{"2019|7.8 KB|2"});
        QCOMPARE(Window().FormSpaceTables->findChild<QLabel*>()->text(),
                 QStringLiteral("Below /www/"));
        // A saved scan opened in place of the tree: the tables show the new tree, never the
        // one freed.
        QTemporaryDir dir;
        const QString file = dir.filePath("scan.json");
        QVERIFY(Window().ExportScanFile(file));
        // The table is filled with the old tree's files first, so that loading the scan has
        // entries to replace.
        Window().MenuViewLargestFiles->trigger();
        Window().ReadScanFile(file);
        QTreeWidget& table = *Window().FormSpaceTables->TableSpace;
        // Five rows are all the files of kSite: the export took the whole tree although /www/ was
        // shown, and the table is back at the root.
        QCOMPARE(table.topLevelItemCount(), 5);
        table.setCurrentItem(table.topLevelItem(0));
        // The signal is emitted directly in place of a real double click. Row 0 is /backup/db.sql,
        // so the list shown must be a child of the newly loaded root.
        emit table.itemDoubleClicked(table.topLevelItem(0), 0);
        QCOMPARE(Window().DisplayedList()->Parent, Window().RootList.get());
    }

    void largestFileShownInItsFolder()
    {
        Window().MenuViewLargestFiles->trigger();
        // One list across all folders, ordered by size and not by path: /error_log stands between
        // the two files of /www/.
        QCOMPARE(TableLines(Window()), (QStringList{"/backup/db.sql|87.9 KB|2024-08-08 00:00",
                                                    "/backup/site.tar.gz|48.8 KB|2023-03-01 00:00",
                                                    "/www/logo.png|6.8 KB|2019-06-30 00:00",
                                                    "/error_log|2.9 KB|2021-01-15 00:00",
                                                    "/www/index.php|1000 B|2019-06-30 00:00"}));
        QTreeWidget& table = *Window().FormSpaceTables->TableSpace;
        // The second row is taken on purpose: site.tar.gz is the smaller file of /backup/, so
        // merely opening the folder at its largest file would not pass.
        table.setCurrentItem(table.topLevelItem(1));
        emit table.itemDoubleClicked(table.topLevelItem(1), 0);
        QCOMPARE(Window().DisplayedList(), Subfolder(Root(), "/backup"));
        QVERIFY2(Window().ListBoxFiles->currentIndex().data().toString().endsWith("site.tar.gz"),
                 qPrintable(Window().ListBoxFiles->currentIndex().data().toString()));
    }

    void growthBesideAnEarlierScan()
    {
        auto older = std::make_unique<TFolderList>(nullptr, "/");
        ScanMemorySite(kOlderSite, *older);
        // The window takes ownership of the earlier tree, and older is null from here on.
        Window().CompareWith(std::move(older), "the scan of last month");
        Window().MenuViewByType->trigger();
        // Growth is the size now less the size then: logo.png went from 7000 - 2000 = 5000 bytes,
        // +4.9 KB. A kind absent from the earlier scan grows by its full size.
        QCOMPARE(TableLines(Window()),
                 (QStringList{"Databases|87.9 KB|1|+87.9 KB", "Archives|48.8 KB|1|+48.8 KB",
                              "Images|6.8 KB|1|+4.9 KB", "Logs|2.9 KB|1|+2.9 KB",
                              "Code|1000 B|1|+1000 B"}));
        Window().MenuViewNoComparisonClick();
        // The open table has to drop its growth column by itself, as By type is not triggered
        // again.
        QCOMPARE(TableLines(Window()).first(), QStringLiteral("Databases|87.9 KB|1"));
    }
};

} // namespace

// The class with Q_OBJECT is defined in this .cpp file, so moc's output must be included below it
// for the meta-object to be built.
QTEST_MAIN(SpaceTablesWindowTest)
#include "SpaceTablesWindowTest.moc"
