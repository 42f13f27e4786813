// The window beside an earlier scan, on the offscreen platform: View > Compare with... lists
// the kept scans of the site shown, the list shows each entry's change by growth, the
// comparison follows the folder shown, the Growth unit's chart, a saved file picked instead,
// and turning the comparison off.
#include "CompareForm.h"
#include "CompareTrees.h"
#include "HistoryForm.h"
#include "MainForm.h"
#include "ModalSteps.h"
#include "PieChart.h"
#include "SavedScan.h"
#include "ScanArchive.h"
#include "WindowTestKit.h"

#include <QDateTime>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>

namespace {

// When the earlier scans were made: 14 November 2023, and a partial one a day later.
constexpr int64_t kOlderTime = 1700000000;
constexpr int64_t kPartialTime = kOlderTime + 86400;

// The root of the newer tree beside the older, in bytes.
const QStringList kRootInBytes = {"3000   +2000   /photos",
                                  "4000   +1000   b.txt",
                                  "700   new   /new",
                                  "100   +0   a.txt",
                                  "0   gone, was 500   /old",
                                  "40   not read whole   /logs",
                                  "0   not read whole   /private (unreadable)"};

QTreeWidget& ScanList(const TFormMain& Window)
{
    return *Child<QTreeWidget>(*Window.FormCompare, "ScanList");
}

// The kept scans' rows as the dialog shows them, a row's columns joined by "|".
QStringList ScanRows(const TFormMain& Window)
{
    QStringList rows;
    const QTreeWidget& list = ScanList(Window);
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QStringList columns;
        for (int column = 0; column < list.columnCount(); ++column)
            columns << list.topLevelItem(i)->text(column);
        rows << columns.join("|");
    }
    return rows;
}

// A point inside the chart at nine o'clock, halfway out from its middle.
QPoint NineOClock(const TPieChart& Chart) { return {Chart.width() / 4, Chart.height() / 2}; }

} // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;
    std::string KeptFile; // the complete earlier scan, as the archive kept it

    TFormMain& Window() { return Run->Window(); }

    // Picks the kept scan of row Row in View > Compare with..., checking the rows first.
    void CompareWithKeptScan(int Row)
    {
        TNextShowing answer(*Window().FormCompare, [&] {
            ScanList(Window()).setCurrentItem(ScanList(Window()).topLevelItem(Row));
            QTest::mouseClick(Child<QPushButton>(*Window().FormCompare, "ButtonCompare"),
                              Qt::LeftButton);
        });
        Window().MenuViewCompare->trigger();
        QCOMPARE(answer.Answered, 1);
        QVERIFY(Window().Comparing());
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A window showing the newer tree of a site whose earlier scans are kept: the older tree
    // and a partial scan after it.
    void init()
    {
        ForgetSettings();
        QDir(QString::fromStdString(TScanArchive::DefaultFolder())).removeRecursively();
        Run = std::make_unique<TWindowRun>(Store);
        Run->ShowAndAnswer([&] {
            QTest::mouseClick(Child<QPushButton>(Run->SiteDialog(), "ButtonCancel"),
                              Qt::LeftButton);
        });
        Window().Settings->Units.Value = kUnitBytes;
        Window().Settings->ClusterSize.Value = 0;
        TFolderList& root = *Window().RootList;
        ScanMemorySite(kNewerSite, root);
        TLogin login;
        login.Host = "ftp.example.com";
        login.User = "web";
        Window().OpenedSite = login;

        TFolderList older(nullptr, "");
        ScanMemorySite(kOlderSite, older);
        TScanArchive archive;
        KeptFile = archive.Save(KeptScanSite(login, root), older, kOlderTime).File;
        older.Partial = true;
        archive.Save(KeptScanSite(login, root), older, kPartialTime);
        Window().ShowFolder(&root);
    }

    void cleanup() { Run.reset(); }

    void dialogListsTheKeptScansAndTheListShowsTheChanges()
    {
        const QStringList normal = ListLines(Window());
        Window().Settings->ClusterSize.Value = 4096;
        TNextShowing answer(*Window().FormCompare, [&] {
            // Newest first, the totals with their cluster allowance in the chosen unit.
            const QStringList rows = ScanRows(Window());
            QCOMPARE(rows.size(), 2);
            QVERIFY2(rows[0].startsWith("11/15/23") && rows[0].endsWith("|14,850|5|partial"),
                     qPrintable(rows[0]));
            QVERIFY2(rows[1].startsWith("11/14/23") && rows[1].endsWith("|14,850|5|"),
                     qPrintable(rows[1]));
            QCOMPARE(ScanList(Window()).headerItem()->text(1), QStringLiteral("Total (bytes)"));
            QCOMPARE(ScanList(Window()).currentItem(), ScanList(Window()).topLevelItem(0));
            Window().FormCompare->reject();
        });
        Window().MenuViewCompare->trigger();
        QCOMPARE(answer.Answered, 1);
        QVERIFY(!Window().Comparing());
        QCOMPARE(ListLines(Window()), normal);

        Window().Settings->ClusterSize.Value = 0;
        CompareWithKeptScan(1);
        QCOMPARE(ListLines(Window()), kRootInBytes);
        QCOMPARE(Panel(Window(), TFormMain::kBytesPanel),
                 QStringLiteral("Bytes: 7,840 (+3,200; 2 not compared)"));
        QVERIFY(Panel(Window(), TFormMain::kMessagePanel)
                    .startsWith("/.... beside the scan of 11/14/23"));
        // The units and options apply to both sides.
        Window().MenuUnitsKB->trigger();
        Window().ClusterSizeItems[3]->trigger(); // 4096
        QCOMPARE(ListLines(Window()).first(3),
                 (QStringList{"6.9   +4.0   /photos", "2.7   new   /new", "5.9   +1.0   b.txt"}));
    }

    void navigationFollowsTheComparison()
    {
        CompareWithKeptScan(1);
        DoubleClickLine(Window(), "/photos");
        QCOMPARE(Window().DisplayedList(), Subfolder(*Window().RootList, "/photos"));
        QCOMPARE(ListLines(Window()), (QStringList{"0   ..", "2000   new   p2", "1000   +0   p1"}));
        QCOMPARE(Panel(Window(), TFormMain::kBytesPanel), QStringLiteral("Bytes: 3,000 (+2,000)"));
        DoubleClickLine(Window(), "..");
        QCOMPARE(ListLines(Window()), kRootInBytes);

        DoubleClickLine(Window(), "/new");
        QCOMPARE(ListLines(Window()), (QStringList{"0   ..", "700   new   n"}));
        QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
        QCOMPARE(Window().DisplayedList(), Window().RootList.get());

        // A gone folder is in no tree that could be shown; a line's hint says what it is.
        DoubleClickLine(Window(), "/old");
        QCOMPARE(Window().DisplayedList(), Window().RootList.get());
        ClickLine(Window(), "/logs");
        QCOMPARE(CurrentHint(Window()),
                 QStringLiteral("/logs (not read whole in the earlier scan)"));
    }

    void growthUnitChartsWhatGrew()
    {
        CompareWithKeptScan(1);
        Window().MenuUnitsGrowth->trigger();
        const TStringListWithDouble& slices = Window().PieChart->Slices();
        QCOMPARE(slices.Values(), (std::vector<double>{2000, 1000, 700, 0, 0, 0, 0}));
        QCOMPARE(QString::fromStdString(slices.Strings(0)),
                 QString("2.9 KB   +2.0 KB   /photos").replace(" KB", QChar(0xA0) + QString("KB")));
        // /photos takes 2000 of 3700 parts, past nine o'clock; by size, b.txt would be there.
        const QPoint point = NineOClock(*Window().PieChart);
        QTest::mouseClick(Window().PieChart, Qt::LeftButton, {}, point);
        QTest::mouseDClick(Window().PieChart, Qt::LeftButton, {}, point);
        QCOMPARE(Window().DisplayedList(), Subfolder(*Window().RootList, "/photos"));
        // The slice's label is its change and name, not the unit of its size.
        QCOMPARE(QString::fromStdString(Window().PieChart->SelectedLabel()),
                 QString("+2.0 KB   /photos").replace(" KB", QChar(0xA0) + QString("KB")));
    }

    void turningTheComparisonOffRestoresTheNormalLines()
    {
        const QStringList normal = ListLines(Window());
        const QString total = Panel(Window(), TFormMain::kBytesPanel);
        CompareWithKeptScan(1);
        QVERIFY(ListLines(Window()) != normal);
        Window().MenuViewNoComparison->trigger();
        QVERIFY(!Window().Comparing());
        QCOMPARE(ListLines(Window()), normal);
        QCOMPARE(Panel(Window(), TFormMain::kBytesPanel), total);
        ClickLine(Window(), "/private (unreadable)");
        QCOMPARE(CurrentHint(Window()),
                 QStringLiteral("/private (unreadable): 550 Permission denied"));
    }

    // A site scanned, changed and scanned again: the window kept the first scan, offers it (and
    // not the scan on screen), and shows exactly what changed.
    void aSiteScannedTwiceShowsTheChange()
    {
        TempDir site;
        site.Add("a.txt", 100);
        site.Add("b.txt", 2500);
        site.Add("sub/f1", 1000);
        const auto server = StartPyftpd(site.Path(), "tester", "s3cret");
        const QString address = QString::fromStdString(server->Site());
        Run = std::make_unique<TWindowRun>(Store);
        Window().Settings->Units.Value = kUnitBytes;
        Window().Settings->ClusterSize.Value = 0;
        Run->ShowAndAnswer([&] { EnterSite(Run->SiteDialog(), address, "tester", "s3cret"); });
        QVERIFY(Run->WaitForScan());
        // Kept scans are told apart by the second they were made in.
        const qint64 first = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY(QDateTime::currentSecsSinceEpoch() > first);

        site.Add("b.txt", 4000);
        site.Add("sub/f2", 300);
        site.Add("new/n", 70);
        Window().MenuViewRefresh->trigger();
        QVERIFY(Run->WaitForScan());
        TNextShowing answer(*Window().FormCompare, [&] {
            QCOMPARE(ScanList(Window()).topLevelItemCount(), 1);
            QVERIFY(ScanList(Window()).topLevelItem(0)->text(1).endsWith("3,600"));
            QTest::mouseClick(Child<QPushButton>(*Window().FormCompare, "ButtonCompare"),
                              Qt::LeftButton);
        });
        Window().MenuViewCompare->trigger();
        QCOMPARE(answer.Answered, 1);
        QCOMPARE(ListLines(Window()), (QStringList{"4000   +1500   b.txt", "1300   +300   /sub",
                                                   "70   new   /new", "100   +0   a.txt"}));
        QCOMPARE(Panel(Window(), TFormMain::kBytesPanel), QStringLiteral("Bytes: 5,470 (+1,870)"));
    }

    // "Other file..." compares with any saved scan; one that is none says why in an error box.
    void otherFile()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath("last-month.json");
        QFile::copy(QString::fromStdString(KeptFile), saved);
        TNextShowing answer(*Window().FormCompare, [&] {
            QTimer::singleShot(0, [&] {
                auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(files);
                files->selectFile(saved);
                static_cast<QDialog*>(files)->accept(); // as its Open button does
            });
            QTest::mouseClick(Child<QPushButton>(*Window().FormCompare, "ButtonOtherFile"),
                              Qt::LeftButton);
        });
        Window().MenuViewCompare->trigger();
        QCOMPARE(answer.Answered, 1);
        QVERIFY(Window().Comparing());
        QCOMPARE(ListLines(Window()), kRootInBytes);
        QVERIFY(Panel(Window(), TFormMain::kMessagePanel)
                    .endsWith("beside the scan in last-month.json"));

        const QString notAScan = dir.filePath("notes.txt");
        std::ofstream(notAScan.toStdString()) << "not a scan";
        TMessageBoxAnswerer box(QMessageBox::Ok);
        QVERIFY(!Window().CompareWithFile(notAScan, "the scan in notes.txt"));
        QCOMPARE(box.Count, 1);
        QVERIFY2(box.Text.startsWith(notAScan + " cannot be compared: "), qPrintable(box.Text));
        // The comparison chosen before stays.
        QCOMPARE(ListLines(Window()), kRootInBytes);
    }

    // View > History plots the kept scans oldest first, their largest top folders stacked;
    // a click on a scan's point compares the tree shown with it, a click beside none does not.
    void historyPlotsTheKeptScansAndAClickCompares()
    {
        TFormHistory& history = *Window().FormHistory;
        TNextShowing missed(history, [&] {
            const THistorySeries& series = history.Plot->Series();
            QCOMPARE(series.Scans.size(), size_t(2));
            QCOMPARE(series.Scans[0].Time, kOlderTime);
            QCOMPARE(series.Scans[1].Time, kPartialTime);
            QCOMPARE(series.Scans[0].File, KeptFile);
            QCOMPARE(series.Scans[0].Total, 4610.0);
            QCOMPARE(series.BandNames.front(), std::string("photos"));
            QTest::mouseClick(history.Plot, Qt::LeftButton, {},
                              (history.Plot->PointOf(0) + QPointF(30, 30)).toPoint());
            QVERIFY(history.isVisible());
            history.reject();
        });
        Window().MenuViewHistory->trigger();
        QCOMPARE(missed.Answered, 1);
        QVERIFY(!Window().Comparing());

        TNextShowing clicked(history, [&] {
            QTest::mouseClick(history.Plot, Qt::LeftButton, {}, history.Plot->PointOf(0).toPoint());
        });
        Window().MenuViewHistory->trigger();
        QCOMPARE(clicked.Answered, 1);
        QVERIFY(Window().Comparing());
        QCOMPARE(ListLines(Window()), kRootInBytes);
        QVERIFY(Panel(Window(), TFormMain::kMessagePanel)
                    .startsWith("/.... beside the scan of 11/14/23"));
    }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
