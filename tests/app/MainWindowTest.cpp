// The main window on the offscreen platform against pyftpdlib on loopback: start-up, the
// folder shown, the options and their marks, navigation, keys, and settings across a restart.
#include "ExcludeForm.h"
#include "FileTypeColours.h"
#include "MainForm.h"
#include "ModalSteps.h"
#include "NoticeBar.h"
#include "PathBar.h"
#include "PieChart.h"
#include "RingsChart.h"
#include "ScanFixture.h"
#include "SettingsKeyPath.h"
#include "SpaceForm.h"
#include "TreemapChart.h"
#include "VersInfo.h"
#include "WindowTestKit.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <clocale>

namespace {

// Runs real windows against one small folder tree of known sizes and compares the list lines,
// status bar panels and option marks with fixed expected values. The tree and its server are built
// once and shared, while the window in Run belongs to one test and is destroyed after it. Settings
// and stored passwords are cleared before each test or data row, so nothing carries over. Many
// tests begin with OpenSite, which answers the start dialog and waits for the scan, because there
// is no tree to show until then. The restart tests destroy the window and build another on the
// same settings.
const QString kUser = "tester";
const QString kPassword = "s3cret";

// Near the chart's twelve o'clock edge: inside the largest slice, which runs from three
// o'clock anticlockwise, whenever that slice is more than a quarter of the pie.
const QPoint kTwelveOClock(160, 30);

// Sets a unit, cluster size and folder space through the Options menu, and the allowance as
// the allowed space dialog would, then shows the folder again.
void ChooseOptions(TFormMain& Window, int Unit, int ClusterItem, int32_t Allowance,
                   bool FolderSpace)
{
    QAction* const units[] = {Window.MenuUnitsBytes, Window.MenuUnitsKB, Window.MenuUnitsMB,
                              Window.MenuUnitsCount};
    units[Unit]->trigger();
    Window.ClusterSizeItems[ClusterItem]->trigger();
    if (Window.Settings->IncludeFolders.Value != FolderSpace)
        Window.OptionsIncludeFolderSpace->trigger();
    Window.Settings->BytesAllowed.Value = Allowance;
    Window.ShowFolder(Window.DisplayedList());
}

// A person's double-click: the chart tests the point of its first click.
void DoubleClickChart(const TFormMain& Window, QPoint Point)
{
    // The single click comes first because it is the one whose point the chart remembers; the
    // double-click then opens what lies there.
    QTest::mouseClick(Window.PieChart, Qt::LeftButton, {}, Point);
    QTest::mouseDClick(Window.PieChart, Qt::LeftButton, {}, Point);
}

// Gives the window the focus back from the dialog it showed last, as a window manager would:
// the offscreen platform leaves it with the hidden dialog, which keeps F5 from the window.
void ActivateWindow(TFormMain& Window)
{
    QWindow* handle = Window.windowHandle();
    // With the focus already here no change would be signalled, and the wait below would run into
    // its timeout.
    if (QGuiApplication::focusWindow() == handle) return;
    // The spy has to exist before the request, as the platform may change the focus during
    // requestActivate itself.
    QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
    handle->requestActivate();
    // Waits only if the signal has not come yet. Waiting after it had already arrived would hold
    // out for a second change that never comes.
    if (focus.isEmpty()) QVERIFY(focus.wait());
    QCOMPARE(QGuiApplication::focusWindow(), handle);
}

void StepSpace(const TFormSpace& Dialog, Qt::Key Arrow)
{
    QTest::keyClick(Child<QDoubleSpinBox>(Dialog, "SpinSpace"), Arrow);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Root: a.txt 100, b.txt 2500, htdocs/ (idx 10), sub/ (f1 1000, f2 1500, deep/ (g 500)).
    TempDir Site;
    // Started in initTestCase once the files are in place, and kept for all tests. None of them
    // changes the served files, so the expected sizes hold throughout.
    std::unique_ptr<ServerProcess> Server;
    QString SiteAddress;
    // Stands in for the system's credential store. Tests read and fill Secrets directly, and clear
    // Reachable to make the window fall back to its settings.
    TMemoryCredentialStore Store;
    // Holds the current window and its dialogs. It is empty between tests, so Window() may be
    // called only after a test has created a run.
    std::unique_ptr<TWindowRun> Run;

    TFormMain& Window() { return Run->Window(); }

    // A new window whose start dialog opens the test site at Directory.
    void OpenSite(const QString& Directory = "/")
    {
        // Sets up the run before the dialog is shown, so values a test stored earlier are picked
        // up by this window.
        Run = std::make_unique<TWindowRun>(Store);
        Run->ShowAndAnswer(
            [&] { EnterSite(Run->SiteDialog(), SiteAddress, kUser, kPassword, Directory); });
        // Returns to the test only when the scan has ended; list and panels hold the scanned
        // folder from here on.
        QVERIFY(Run->WaitForScan());
    }

private slots:
    void initTestCase()
    {
        // The sizes add up to 5610 bytes in 6 files and 3 folders, with /sub holding 3000 of them.
        // The expected lines, totals and chart positions in the tests all derive from these
        // numbers, so changing a file here means recalculating them.
        Site.Add("a.txt", 100);
        Site.Add("b.txt", 2500);
        Site.Add("htdocs/idx", 10);
        Site.Add("sub/f1", 1000);
        Site.Add("sub/f2", 1500);
        Site.Add("sub/deep/g", 500);
        Server = StartPyftpd(Site.Path(), kUser.toStdString(), kPassword.toStdString());
        SiteAddress = QString::fromStdString(Server->Site());
        // Expected totals such as "5,610" use the comma as thousands separator, so the locale is
        // fixed instead of being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        // Puts the window back to first-run values: KB, cluster size 0, no allowance and the
        // default size. Tests that need stored values write them after this.
        ForgetSettings();
        Store.Secrets.clear();
        // One row of settingsSurviveARestart turns this off, and the store outlives that test.
        Store.Reachable = true;
    }

    // Runs after a failed test too. Destroying the window here means that whatever it saves on its
    // way out is written before the next init clears the settings.
    void cleanup() { Run.reset(); }

    void firstRunOffersDefaultsAndCancelLeavesTheWindowEmpty();
    void openingASiteShowsTheRootFolder();
    void showFolderLines_data();
    void showFolderLines();
    void optionsKeepTheFolderAndSetTheirMarks();
    void storedValuesWithoutAMenuItem();
    void optionsBeforeAnyScanOnlyChangeSettings();
    void allowedSpaceDialog();
    void excludeDialog();
    void navigation();
    void chartDoubleClick();
    void documentRootBelowTheRootShowsFoldersSpace();
    void keysAndTabOrder();
    void chartViews();
    void decimalCommaLocale();
    void windowGrowsAndKeepsItsPlace();
    void settingsSurviveARestart_data();
    void settingsSurviveARestart();
    void savePasswordOffForgetsIt();
};

void MainWindowTest::firstRunOffersDefaultsAndCancelLeavesTheWindowEmpty()
{
    Run = std::make_unique<TWindowRun>(Store);
    const QString version = TVersionInfoResource().FileVersion();
    QVERIFY(!version.isEmpty());
    QCOMPARE(Window().windowTitle(), "Keldor's Orvanta - " + version);
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Orvanta"));

    const TFormOpenFTP& dialog = Run->SiteDialog();
    Run->ShowAndAnswer([&] {
        QCOMPARE(Child<QLineEdit>(dialog, "EditSite")->text(), QStringLiteral("ftp.example.com"));
        QCOMPARE(Child<QLineEdit>(dialog, "EditUser")->text(), QStringLiteral("first.last"));
        QCOMPARE(Child<QLineEdit>(dialog, "EditPass")->text(), QString());
        QCOMPARE(Child<QLineEdit>(dialog, "EditRoot")->text(), QStringLiteral("/"));
        QCOMPARE(Child<QLineEdit>(dialog, "EditProxy")->text(), QString());
        QCOMPARE(Child<QLineEdit>(dialog, "EditProxyPort")->text(), QStringLiteral("80"));
        QVERIFY(!Child<QCheckBox>(dialog, "CheckBoxSavePW")->isChecked());
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(LineCount(Window()), 0);
    QCOMPARE(Window().PieChart->Slices().Count(), size_t(0));
    // The empty window says how to fill it.
    QVERIFY(Window().EmptyHint->isVisible());
    QVERIFY2(Window().EmptyHint->text().contains("File > Open site...") &&
                 Window().EmptyHint->text().contains("File > Open scan..."),
             qPrintable(Window().EmptyHint->text()));
    QVERIFY(!Window().BitBtnUp->isEnabled());
    QVERIFY(!Window().MenuViewRefresh->isEnabled());
    QCOMPARE(Window().windowTitle(), "Keldor's Orvanta - " + version);
    QCOMPARE(CheckedOptions(Window()), QStringList({"KB", "&0"}));
    QCOMPARE(Window().focusWidget(), Window().ButtonClose);

    ActivateWindow(Window());
    QTest::keyClick(&Window(), Qt::Key_F5);
    QVERIFY(!Window().Scanning());
    QCOMPARE(Run->ScanEnded.count(), 0);

    // File > Open asks again, offering the same values.
    Run->OpenAndAnswer([&] {
        QCOMPARE(Child<QLineEdit>(dialog, "EditSite")->text(), QStringLiteral("ftp.example.com"));
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(Run->ScanEnded.count(), 0);
}

// Values are divided by 1024 and shown with one decimal: /sub is 3000 / 1024 = 2.93, shown as 2.9,
// and /htdocs with 10 bytes shows 0.0 but keeps its line and its slice.
void MainWindowTest::openingASiteShowsTheRootFolder()
{
    OpenSite();
    QCOMPARE(Window().windowTitle(), "Keldor's Orvanta - " + SiteAddress);
    // The default unit is KB, largest first.
    QCOMPARE(ListLines(Window()),
             QStringList({"2.9   /sub", "2.4   b.txt", "0.1   a.txt", "0.0   /htdocs"}));
    QCOMPARE(Window().PieChart->Slices().Count(), size_t(4));
    QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 5,610"));
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 6"));
    QCOMPARE(Panel(Window(), 2), QStringLiteral("Folders: 3"));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    QVERIFY(!Window().BitBtnUp->isEnabled());
    QVERIFY(Window().MenuViewRefresh->isEnabled());
    QCOMPARE(Window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(QString::fromStdString(Window().Settings->Host.Value), SiteAddress);
    QCOMPARE(QString::fromStdString(Window().Settings->User.Value), kUser);
    // The save box was left unticked, so the password may be neither in the settings nor in the
    // credential store, although the login used it.
    QVERIFY(!Window().Settings->SavePW.Value);
    QCOMPARE(Window().Settings->PW.Value, std::string());
    QVERIFY(Store.Secrets.empty());
}

void MainWindowTest::showFolderLines_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("clusterItem"); // 0, 1024, 2048, 4096, ...
    QTest::addColumn<int>("allowance");
    QTest::addColumn<bool>("folderSpace");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("bytes");

    const int MB = 1 << 20;
    QTest::newRow("bytes") << 0 << 0 << 0 << false << "en_US"
                           << QStringList{"3000   /sub", "2500   b.txt", "100   a.txt",
                                          "10   /htdocs"}
                           << "Bytes: 5,610";
    QTest::newRow("KB with half a 4096 cluster per file")
        << 1 << 3 << 0 << false << "en_US"
        << QStringList{"8.9   /sub", "4.4   b.txt", "2.1   a.txt", "2.0   /htdocs"}
        << "Bytes: 17,898";
    QTest::newRow("MB with the allowance's free part")
        << 2 << 0 << MB << false << "en_US"
        << QStringList{"0.995   (free space)", "0.003   /sub", "0.002   b.txt", "0.000   a.txt",
                       "0.000   /htdocs"}
        << "Bytes: 5,610";
    QTest::newRow("KB free space rounds up")
        << 1 << 0 << MB << false << "en_US"
        << QStringList{"1018.5   (free space)", "2.9   /sub", "2.4   b.txt", "0.1   a.txt",
                       "0.0   /htdocs"}
        << "Bytes: 5,610";
    QTest::newRow("allowance used up exactly")
        << 0 << 0 << 5610 << false << "en_US"
        << QStringList{"3000   /sub", "2500   b.txt", "100   a.txt", "10   /htdocs"}
        << "Bytes: 5,610";
    QTest::newRow("folders space: a cluster per folder, outside the sum")
        << 0 << 3 << 0 << true << "en_US"
        << QStringList{"12288   (folders space)", "9144   /sub", "4548   b.txt", "2148   a.txt",
                       "2058   /htdocs"}
        << "Bytes: 17,898";
    QTest::newRow("folders space of no cluster")
        << 0 << 0 << MB << true << "en_US"
        << QStringList{"1042966   (free space)", "3000   /sub",
                       "2500   b.txt",           "100   a.txt",
                       "10   /htdocs",           "0   (folders space)"}
        << "Bytes: 5,610";
    QTest::newRow("file counts leave out both fixed lines")
        << 3 << 3 << MB << true << "en_US"
        << QStringList{"3   /sub", "1   a.txt", "1   b.txt", "1   /htdocs"} << "Files: 6";
    QTest::newRow("the locale's thousands separator")
        << 0 << 3 << 0 << false << "de_DE"
        << QStringList{"9144   /sub", "4548   b.txt", "2148   a.txt", "2058   /htdocs"}
        << "Bytes: 17.898";
}

// Shows the scanned root under one row's options. The counts of files and folders are the same for
// every row, since no option may change them.
void MainWindowTest::showFolderLines()
{
    QFETCH(int, unit);
    QFETCH(int, clusterItem);
    QFETCH(int, allowance);
    QFETCH(bool, folderSpace);
    QFETCH(QString, locale);
    QFETCH(QStringList, lines);
    QFETCH(QString, bytes);

    OpenSite();
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale usual;
    QLocale::setDefault(QLocale(locale));
    // The texts are built while the folder is shown, so the row's locale has to be in force only
    // during this call.
    ChooseOptions(Window(), unit, clusterItem, allowance, folderSpace);
    // Restored before the comparisons, because a failed one leaves the function at once and the
    // later tests would run in the wrong locale.
    QLocale::setDefault(usual);

    // Lines whose values tie may come in either order.
    lines.sort();
    QCOMPARE(SortedListLines(Window()), lines);
    QCOMPARE(Panel(Window(), 0), bytes);
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 6"));
    QCOMPARE(Panel(Window(), 2), QStringLiteral("Folders: 3"));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    QVERIFY(!Window().BitBtnUp->isEnabled());
}

void MainWindowTest::optionsKeepTheFolderAndSetTheirMarks()
{
    OpenSite();
    DoubleClickLine(Window(), "/sub");
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));

    QVERIFY(!Window().EmptyHint->isVisible());
    QCOMPARE(Window().ListHeading->text(), QStringLiteral("Size in KB"));
    Window().MenuUnitsMB->trigger();
    QCOMPARE(Window().Settings->Units.Value, 2);
    QCOMPARE(CheckedOptions(Window()), QStringList({"MB", "&0"}));
    QCOMPARE(Window().ListHeading->text(), QStringLiteral("Size in MB"));
    QCOMPARE(SortedListLines(Window()),
             QStringList({"0.000   ..", "0.000   /deep", "0.001   f1", "0.001   f2"}));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));

    Window().ClusterSizeItems[2]->trigger();
    QCOMPARE(Window().Settings->ClusterSize.Value, 2048);
    QCOMPARE(CheckedOptions(Window()), QStringList({"MB", "&2048"}));
    QCOMPARE(SortedListLines(Window()),
             QStringList({"0.000   ..", "0.001   /deep", "0.002   f1", "0.002   f2"}));

    Window().OptionsIncludeFolderSpace->trigger();
    QVERIFY(Window().Settings->IncludeFolders.Value);
    QCOMPARE(CheckedOptions(Window()), QStringList({"MB", "&2048", "&Include folder space"}));
    QCOMPARE(LineCount(Window()), 4); // below the root: no folders space line
    Window().OptionsIncludeFolderSpace->trigger();
    QVERIFY(!Window().Settings->IncludeFolders.Value);
    QCOMPARE(CheckedOptions(Window()), QStringList({"MB", "&2048"}));

    Window().MenuUnitsCount->trigger();
    QCOMPARE(SortedListLines(Window()), QStringList({"0   ..", "1   /deep", "1   f1", "1   f2"}));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    // Counts of files, said so over the list and in the first panel.
    QCOMPARE(Window().ListHeading->text(), QStringLiteral("Number of files"));
    QCOMPARE(Panel(Window(), 0), QStringLiteral("Files: 3"));
    QVERIFY(Window().BitBtnUp->isEnabled());
}

void MainWindowTest::storedValuesWithoutAMenuItem()
{
    {
        TRegistryInteger units("Units", 0);
        units.Value = 7;
        TRegistryInteger cluster("ClusterSize", 0);
        cluster.Value = 512;
        TRegistryInteger allowed("BytesAllowed", 0); // as older versions wrote it
        allowed.Value = 3;
        TRegistryInteger view("ChartView", 0);
        view.Value = 7;
    }
    OpenSite();
    QCOMPARE(Window().Settings->BytesAllowed.Value, 3);
    // A chart the menu does not offer shows the pie, marked.
    QVERIFY(Window().PieChart->isVisible());
    QVERIFY(Window().ChartViewItems[kChartPie]->isChecked());
    // No unit is marked and bytes are shown; "0" is marked, yet half of 512 goes to each file.
    QCOMPARE(CheckedOptions(Window()), QStringList({"&0"}));
    QCOMPARE(ListLines(Window()),
             QStringList({"3768   /sub", "2756   b.txt", "356   a.txt", "266   /htdocs"}));

    Window().MenuUnitsKB->trigger();
    Window().ClusterSizeItems[1]->trigger();
    QCOMPARE(Window().Settings->Units.Value, 1);
    QCOMPARE(Window().Settings->ClusterSize.Value, 1024);
    QCOMPARE(CheckedOptions(Window()), QStringList({"KB", "&1024"}));
}

void MainWindowTest::optionsBeforeAnyScanOnlyChangeSettings()
{
    Run = std::make_unique<TWindowRun>(Store);
    Run->ShowAndAnswer([&] {
        QTest::mouseClick(Child<QPushButton>(Run->SiteDialog(), "ButtonCancel"), Qt::LeftButton);
    });
    Window().MenuUnitsMB->trigger();
    Window().ClusterSizeItems[6]->trigger();
    Window().OptionsIncludeFolderSpace->trigger();
    QCOMPARE(Window().Settings->Units.Value, 2);
    QCOMPARE(Window().Settings->ClusterSize.Value, 32768);
    QVERIFY(Window().Settings->IncludeFolders.Value);
    QCOMPARE(CheckedOptions(Window()), QStringList({"MB", "&32768", "&Include folder space"}));
    QCOMPARE(LineCount(Window()), 0);
    QCOMPARE(Panel(Window(), 0), QString());
    QVERIFY(!Window().DisplayedList());
}

void MainWindowTest::allowedSpaceDialog()
{
    OpenSite();
    Window().MenuUnitsBytes->trigger();
    const TFormSpace& dialog = *Run->Forms.FormSpace;
    const auto answer = [&](const std::function<void()>& steps) {
        TNextShowing next(*Run->Forms.FormSpace, steps);
        Window().OptionsAllowedSpace->trigger();
        QCOMPARE(next.Answered, 1);
    };

    answer([&] {
        QCOMPARE(Child<QDoubleSpinBox>(dialog, "SpinSpace")->text(), QStringLiteral("0"));
        StepSpace(dialog, Qt::Key_Up);
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Window().Settings->BytesAllowed.Value, 1 << 20);
    QCOMPARE(ListLines(Window()).first(), QStringLiteral("1042966   (free space)"));

    answer([&] {
        QCOMPARE(Child<QDoubleSpinBox>(dialog, "SpinSpace")->text(), QStringLiteral("1"));
        StepSpace(dialog, Qt::Key_Up);
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(Window().Settings->BytesAllowed.Value, 1 << 20);
    QCOMPARE(ListLines(Window()).first(), QStringLiteral("1042966   (free space)"));

    answer([&] {
        StepSpace(dialog, Qt::Key_Down);
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Window().Settings->BytesAllowed.Value, 0);
    QCOMPARE(ListLines(Window()),
             QStringList({"3000   /sub", "2500   b.txt", "100   a.txt", "10   /htdocs"}));
}

// Options > Exclude... keeps the patterns as the scan reads them, and the next scan leaves out
// what they match; Cancel keeps them as they were, and a new run finds them.
void MainWindowTest::excludeDialog()
{
    OpenSite();
    Window().MenuUnitsBytes->trigger();
    TFormExclude& dialog = *Window().FormExclude;
    const auto answer = [&](const QStringList& Lines, const char* Button) {
        TNextShowing next(dialog, [&] {
            QPlainTextEdit* edit = Child<QPlainTextEdit>(dialog, "EditPatterns");
            QCOMPARE(dialog.focusWidget(), edit);
            edit->selectAll();
            for (qsizetype i = 0; i < Lines.size(); ++i) {
                if (i) QTest::keyClick(edit, Qt::Key_Return);
                QTest::keyClicks(edit, Lines[i]);
            }
            QTest::mouseClick(Child<QPushButton>(dialog, Button), Qt::LeftButton);
        });
        Window().OptionsExclude->trigger();
        QCOMPARE(next.Answered, 1);
    };
    answer({"sub", "", "a.*"}, "ButtonOK");
    QCOMPARE(QString::fromStdString(Window().Settings->Exclude.Value), QStringLiteral("sub\na.*"));
    answer({"b.txt"}, "ButtonCancel");
    QCOMPARE(QString::fromStdString(Window().Settings->Exclude.Value), QStringLiteral("sub\na.*"));

    Window().MenuViewRefresh->trigger();
    QVERIFY(Run->WaitForScan());
    QCOMPARE(ListLines(Window()), QStringList({"2500   b.txt", "10   /htdocs"}));

    Run.reset();
    Run = std::make_unique<TWindowRun>(Store);
    QCOMPARE(QString::fromStdString(Window().Settings->Exclude.Value), QStringLiteral("sub\na.*"));
}

void MainWindowTest::navigation()
{
    OpenSite();
    Window().MenuUnitsBytes->trigger();

    ClickLine(Window(), "/sub");
    QCOMPARE(CurrentHint(Window()), QStringLiteral("/sub"));
    DoubleClickLine(Window(), "/sub");
    QCOMPARE(ListLines(Window()), QStringList({"1500   f2", "1000   f1", "500   /deep", "0   .."}));
    QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 3,000"));
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 3"));
    QCOMPARE(Panel(Window(), 2), QStringLiteral("Folders: 1"));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    QVERIFY(Window().BitBtnUp->isEnabled());
    ClickLine(Window(), "..");
    QCOMPARE(CurrentHint(Window()), QStringLiteral(".."));

    // Into a folder, out by "..", in again, out by a file, and up by the button.
    // Each way out selects the folder one came from.
    const auto current = [this] { return Window().ListBoxFiles->currentIndex().data().toString(); };
    DoubleClickLine(Window(), "/deep");
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/deep/...."));
    DoubleClickLine(Window(), "..");
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    QCOMPARE(current(), QStringLiteral("500   /deep"));
    DoubleClickLine(Window(), "/deep");
    DoubleClickLine(Window(), "g");
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    QCOMPARE(current(), QStringLiteral("500   /deep"));
    QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    QCOMPARE(current(), QStringLiteral("3000   /sub"));
    QVERIFY(!Window().BitBtnUp->isEnabled());

    // A file of the root and the fixed lines lead nowhere.
    Window().Settings->BytesAllowed.Value = 1 << 20;
    Window().OptionsIncludeFolderSpace->trigger();
    const QStringList root = ListLines(Window());
    for (const char* label : {"a.txt", "(free space)", "(folders space)"}) {
        DoubleClickLine(Window(), label);
        QCOMPARE(ListLines(Window()), root);
        QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    }
}

void MainWindowTest::chartDoubleClick()
{
    OpenSite();
    Window().MenuUnitsBytes->trigger(); // /sub is the largest slice, more than half the pie
    DoubleClickChart(Window(), kTwelveOClock);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    DoubleClickChart(Window(), kTwelveOClock); // f2
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));

    // The free space slice has no folder behind it.
    Window().Settings->BytesAllowed.Value = 1 << 20;
    Window().ShowFolder(Window().DisplayedList());
    QCOMPARE(ListLines(Window()).first(), QStringLiteral("1042966   (free space)"));
    DoubleClickChart(Window(), kTwelveOClock);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    QCOMPARE(Window().PieChart->SelectedObject(), nullptr);
}

// /htdocs gets a folders space line although it is below the root, unlike /sub in
// optionsKeepTheFolderAndSetTheirMarks. It is 0 here because /htdocs has no subfolders. The free
// space line stays away even with an allowance set.
void MainWindowTest::documentRootBelowTheRootShowsFoldersSpace()
{
    OpenSite();
    ChooseOptions(Window(), 0, 3, 1 << 20, true);
    DoubleClickLine(Window(), "/htdocs");
    QCOMPARE(SortedListLines(Window()),
             QStringList({"0   (folders space)", "0   ..", "2058   idx"}));
    QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
}

// The middle of the treemap's tile of Label, or with Frame a point on its frame's top strip.
QPoint TilePoint(const TTreemapChart& Chart, const std::string& Label, bool Frame = false)
{
    for (const TTile& tile : Chart.Tiles())
        if (Chart.Tree().Nodes[tile.Node].Label == Label)
            return Frame ? QPoint(int(tile.Rect.X) + 4, int(tile.Rect.Y) + 4)
                         : QPoint(int(tile.Rect.X + tile.Rect.Width / 2),
                                  int(tile.Rect.Y + tile.Rect.Height / 2));
    return {-1, -1};
}

// The hover shows the entry's details; View > Treemap and Rings take the pie's place, keep the
// list and are kept as a setting; their clicks name and select, their double-clicks move.
void MainWindowTest::chartViews()
{
    OpenSite();
    Window().MenuUnitsBytes->trigger();
    ClickLine(Window(), "/sub");
    const QStringList hint =
        Window().ListBoxFiles->currentIndex().data(Qt::ToolTipRole).toString().split('\n');
    QCOMPARE(hint.size(), 4);
    QCOMPARE(hint[1], QStringLiteral("2.9 KB, 53.5 % of the folder shown"));
    QCOMPARE(hint[2], QStringLiteral("3 files inside"));
    QVERIFY2(hint[3].startsWith("Last changed "), qPrintable(hint[3]));

    // The slices from the third on, as the pie's "other" slice would show them.
    QCOMPARE(Window().PieChart->OtherHintOf(2),
             QStringLiteral("(other: 2 entries)\n110 B, 2.0 % of the folder shown"));

    QCOMPARE(Window().Settings->ChartView.Value, kChartPie);
    Window().ChartViewItems[kChartTreemap]->trigger();
    TTreemapChart& treemap = *Window().TreemapChart;
    QVERIFY(treemap.isVisible());
    QVERIFY(!Window().PieChart->isVisible());
    QCOMPARE(treemap.geometry().bottom(), Window().ListBoxFiles->geometry().bottom());
    QCOMPARE(ListLines(Window()),
             QStringList({"3000   /sub", "2500   b.txt", "100   a.txt", "10   /htdocs"}));
    // Files take their kind's colour, a mail folder's files too; folders keep their own.
    TChartTree kinds;
    kinds.Nodes = {{.Label = "/"},
                   {.Label = "/Maildir", .Parent = 0, .IsFolder = true},
                   {.Label = "/cur", .Parent = 1, .IsFolder = true},
                   {.Label = "1700000000.M1.host", .Parent = 2},
                   {.Label = "b.txt", .Parent = 0}};
    QCOMPARE(treemap.NodeColour(kinds, 3), FileTypeColour(TFileType::Mail));
    QCOMPARE(treemap.NodeColour(kinds, 4), FileTypeColour(TFileType::Documents));
    QVERIFY(!treemap.NodeColour(kinds, 1).isValid());
    // The keys as in the pie: Home to the largest entry, Return opens it.
    treemap.setFocus();
    QTest::keyClick(&treemap, Qt::Key_Home);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/"));
    QTest::keyClick(&treemap, Qt::Key_Return);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
    // A file two levels down: named in the status bar, its folder's line made current.
    ClickLine(Window(), "b.txt");
    QTest::mouseClick(&treemap, Qt::LeftButton, {}, TilePoint(treemap, "f2"));
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/f2"));
    QCOMPARE(Window().ListBoxFiles->currentIndex().data().toString(),
             QStringLiteral("3000   /sub"));
    const QPoint deep = TilePoint(treemap, "/deep", true);
    QTest::mouseClick(&treemap, Qt::LeftButton, {}, deep);
    QTest::mouseDClick(&treemap, Qt::LeftButton, {}, deep);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/deep/...."));

    // The rings' centre is the folder shown: a double-click there steps out, as ".." does.
    Window().ChartViewItems[kChartRings]->trigger();
    TRingsChart& rings = *Window().RingsChart;
    QVERIFY(rings.isVisible() && !treemap.isVisible());
    QCOMPARE(rings.width(), rings.height());
    const QPoint centre(rings.width() / 2, rings.height() / 2);
    QTest::mouseClick(&rings, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(&rings, Qt::LeftButton, {}, centre);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));

    Run.reset();
    OpenSite();
    QCOMPARE(Window().Settings->ChartView.Value, kChartRings);
    QVERIFY(Window().RingsChart->isVisible());
    QVERIFY(Window().ChartViewItems[kChartRings]->isChecked());
}

void MainWindowTest::keysAndTabOrder()
{
    OpenSite();
    Window().MenuUnitsBytes->trigger();
    QVERIFY(Window().ButtonClose->isDefault());
    QStringList order;
    QWidget* widget = Window().PieChart;
    do {
        // The notice bar's close button joins the chain only while the bar shows.
        if (widget->isVisibleTo(&Window()) && widget->focusPolicy() & Qt::TabFocus)
            order << widget->metaObject()->className();
        if (auto* button = qobject_cast<QPushButton*>(widget)) order.last() = button->text();
        if (widget == Window().PieChart) order.last() = "chart";
        widget = widget->nextInFocusChain();
    } while (widget != Window().PieChart && order.size() < 7);
    QCOMPARE(order, QStringList({"chart", "QListView", "Close", "Up", "Cancel", "TPathBar"}));

    // Return on a line opens it as a double-click does; Backspace and Alt+Up go up.
    ActivateWindow(Window());
    ClickLine(Window(), "/sub");
    QTest::keyClick(Window().ListBoxFiles, Qt::Key_Return);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    QVERIFY(Window().isVisible());
    QTest::keyClick(Window().ListBoxFiles, Qt::Key_Backspace);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    ClickLine(Window(), "/sub");
    QTest::keyClick(Window().ListBoxFiles, Qt::Key_Enter);
    QTest::keyClick(Window().ListBoxFiles, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    QCOMPARE(Window().ListBoxFiles->currentIndex().data().toString(),
             QStringLiteral("3000   /sub"));

    // The chart takes the focus; Right and Left move between slices and the list follows,
    // from the folder just left; Return opens the slice.
    Window().PieChart->setFocus();
    QTest::keyClick(Window().PieChart, Qt::Key_Right);
    QCOMPARE(Window().ListBoxFiles->currentIndex().row(), 1);
    QTest::keyClick(Window().PieChart, Qt::Key_Right);
    QCOMPARE(Window().ListBoxFiles->currentIndex().data().toString(),
             QStringLiteral("100   a.txt"));
    QCOMPARE(Window().PieChart->HintOf(*Window().PieChart->CurrentSlice()).section('\n', 0, 0),
             QStringLiteral("a.txt"));
    QTest::keyClick(Window().PieChart, Qt::Key_Left);
    QTest::keyClick(Window().PieChart, Qt::Key_Left);
    QCOMPARE(Window().PieChart->CurrentSlice(), std::optional<size_t>(0));
    QTest::keyClick(Window().PieChart, Qt::Key_Return);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));

    // F5 scans again and ends on the root; Ctrl+O asks for a site; Ctrl+Q closes.
    QTest::keyClick(&Window(), Qt::Key_F5);
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
    ActivateWindow(Window());
    TNextShowing cancel(Run->SiteDialog(), [&] {
        QTest::mouseClick(Child<QPushButton>(Run->SiteDialog(), "ButtonCancel"), Qt::LeftButton);
    });
    QTest::keyClick(&Window(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(cancel.Answered, 1);
    ActivateWindow(Window());
    QTest::keyClick(&Window(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!Window().isVisible());
}

// The C library's numeric locale (which Qt sets from the environment) must not reach the
// value texts: a decimal comma would leave the chart and the list empty in KB and MB.
void MainWindowTest::decimalCommaLocale()
{
    QTemporaryDir locales;
    // setlocale returns null where this locale is not installed. It is then compiled into a
    // temporary folder, and LOCPATH makes the C library look there on the second try.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        QProcess::execute("localedef",
                          {"-i", "de_DE", "-f", "UTF-8", locales.path() + "/de_DE.UTF-8"});
        qputenv("LOCPATH", locales.path().toLocal8Bit());
        QVERIFY2(setlocale(LC_NUMERIC, "de_DE.UTF-8"), "no de_DE locale (package locales)");
    }
    // Makes sure that the comma is really in force, as the checks below would prove nothing with a
    // decimal point.
    QCOMPARE(std::string(localeconv()->decimal_point), std::string(","));

    OpenSite();
    Window().MenuUnitsKB->trigger();
    const QStringList kb = ListLines(Window());
    Window().MenuUnitsMB->trigger();
    // Sorted, because in MB both /htdocs and a.txt show 0.000.
    const QStringList mb = SortedListLines(Window());
    // The lines are collected first and compared only after the C locale is back, so a failing
    // comparison cannot leave the comma in place for later tests.
    setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");

    QCOMPARE(kb, QStringList({"2.9   /sub", "2.4   b.txt", "0.1   a.txt", "0.0   /htdocs"}));
    QCOMPARE(mb,
             QStringList({"0.000   /htdocs", "0.000   a.txt", "0.002   b.txt", "0.003   /sub"}));
    QCOMPARE(Window().PieChart->Slices().Count(), size_t(4));
}

// The first start opens at the first size; a resized window comes back at its size, and the
// chart stays round while the list takes the width left over.
void MainWindowTest::windowGrowsAndKeepsItsPlace()
{
    Run = std::make_unique<TWindowRun>(Store);
    const auto cancel = [&] {
        QTest::mouseClick(Child<QPushButton>(Run->SiteDialog(), "ButtonCancel"), Qt::LeftButton);
    };
    Run->ShowAndAnswer(cancel);
    const QSize first = Window().size();
    QCOMPARE(first.width(), 553);
    QCOMPARE(Window().centralWidget()->height(), 349 - 21);
    // The path bar above the chart takes its height from it.
    const int chartSide = 313 - Window().PathBar->height();
    QCOMPARE(Window().PieChart->size(), QSize(chartSide, chartSide));

    // Within the offscreen platform's 800 x 600 screen, which a restored window is kept to.
    Window().resize(780, 560);
    QTRY_COMPARE(Window().centralWidget()->width(), 780);
    const QSize chart = Window().PieChart->size();
    QCOMPARE(chart.width(), chart.height());
    QVERIFY(chart.height() > 450);
    const QRect list(Window().ListBoxFiles->mapTo(Window().centralWidget(), QPoint()),
                     Window().ListBoxFiles->size());
    QCOMPARE(list.left(), 8 + chart.width() + 23);
    QCOMPARE(list.right(), 780 - 8 - 1);
    const QSize resized = Window().size();
    Run.reset();

    Run = std::make_unique<TWindowRun>(Store);
    QCOMPARE(Window().size(), resized);
    QVERIFY(!Window().isMaximized());
    Window().setWindowState(Qt::WindowMaximized);
    Run.reset();
    Run = std::make_unique<TWindowRun>(Store);
    QVERIFY(Window().windowState() & Qt::WindowMaximized);
}

void MainWindowTest::settingsSurviveARestart_data()
{
    QTest::addColumn<bool>("keychain");
    QTest::newRow("password in the credential store") << true;
    QTest::newRow("password scrambled in the settings") << false;
}

void MainWindowTest::settingsSurviveARestart()
{
    QFETCH(bool, keychain);
    Store.Reachable = keychain;
    TMessageBoxAnswerer yes(QMessageBox::Yes);
    Run = std::make_unique<TWindowRun>(Store);
    Run->ShowAndAnswer([&] {
        QTest::mouseClick(Child<QCheckBox>(Run->SiteDialog(), "CheckBoxSavePW"), Qt::LeftButton);
        EnterSite(Run->SiteDialog(), SiteAddress, kUser, kPassword, "/sub");
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(yes.Count, 1); // saving the password was confirmed
    // Where the password went stays in the notice bar, whole, after the scan has started and
    // ended; the bar sits above the chart and the list until it is closed.
    QCOMPARE(Notice(Window()), keychain ? QString() : TSavedPassword::kFallbackNotice);
    if (!keychain) {
        const TNoticeBar& bar = *Window().NoticeBar;
        QCOMPARE(bar.height(), bar.heightForWidth(bar.width()));
        QVERIFY(Window().ListBoxFiles->mapTo(&Window(), QPoint()).y() >
                bar.geometry().bottom() + Window().centralWidget()->y());
        const int chartTop = Window().PieChart->mapTo(&Window(), QPoint()).y();
        QTest::mouseClick(Child<QToolButton>(bar, "NoticeClose"), Qt::LeftButton);
        QCOMPARE(Notice(Window()), QString());
        QVERIFY(Window().PieChart->mapTo(&Window(), QPoint()).y() < chartTop);
    }
    Window().MenuUnitsMB->trigger();
    Window().ClusterSizeItems[3]->trigger();
    Window().OptionsIncludeFolderSpace->trigger();
    const int64_t tenTebibytes = int64_t(10) << 40;
    Window().Settings->BytesAllowed.Value = tenTebibytes;
    Run.reset();
    // Beyond 32 bits the allowance is kept as digits under its old name.
    QCOMPARE(TRegistryString("BytesAllowed", "").Value, std::to_string(tenTebibytes));

    {
        const TRegistryString pw("PW", "");
        if (keychain) {
            QCOMPARE(pw.Value, std::string());
            TSavedSite site;
            site.Host = SiteAddress.toStdString();
            site.User = kUser.toStdString();
            QCOMPARE(Store.Secrets[PasswordKey(SettingsKeyPath(), site)], kPassword.toStdString());
        } else {
            QVERIFY(!pw.Value.empty());
            QVERIFY(pw.Value != kPassword.toStdString());
        }
    }

    Run = std::make_unique<TWindowRun>(Store);
    QCOMPARE(CheckedOptions(Window()), QStringList({"MB", "&4096", "&Include folder space"}));
    QCOMPARE(Window().Settings->BytesAllowed.Value, tenTebibytes);
    const TFormOpenFTP& dialog = Run->SiteDialog();
    Run->ShowAndAnswer([&] {
        QCOMPARE(Child<QLineEdit>(dialog, "EditSite")->text(), SiteAddress);
        QCOMPARE(Child<QLineEdit>(dialog, "EditUser")->text(), kUser);
        QCOMPARE(Child<QLineEdit>(dialog, "EditPass")->text(), kPassword);
        QCOMPARE(Child<QLineEdit>(dialog, "EditRoot")->text(), QStringLiteral("/sub"));
        QVERIFY(Child<QCheckBox>(dialog, "CheckBoxSavePW")->isChecked());
        QTest::mouseClick(Child<QPushButton>(dialog, "ButtonOpen"), Qt::LeftButton);
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Notice(Window()).contains(TSavedPassword::kFallbackNotice), !keychain);
    // A start below "/" is no root: neither the free nor the folders space shows.
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/sub/...."));
    QCOMPARE(SortedListLines(Window()), QStringList({"0.002   /deep", "0.003   f1", "0.003   f2"}));
}

// Starts as if an earlier run had saved the password, then unticks the box and opens the site. The
// login still succeeds, but the stored password must be gone afterwards.
void MainWindowTest::savePasswordOffForgetsIt()
{
    {
        TRegistryBoolean savePW("SavePW", true);
        savePW.Value = true;
    }
    // Filed under the key path the window looks up, so the dialog offers this password at the
    // start.
    Store.Secrets[SettingsKeyPath()] = kPassword.toStdString();
    Run = std::make_unique<TWindowRun>(Store);
    const TFormOpenFTP& dialog = Run->SiteDialog();
    Run->ShowAndAnswer([&] {
        QCOMPARE(Child<QLineEdit>(dialog, "EditPass")->text(), kPassword);
        auto* save = Child<QCheckBox>(dialog, "CheckBoxSavePW");
        QVERIFY(save->isChecked());
        // Unticks the box, which has to happen before EnterSite completes the dialog.
        save->click();
        EnterSite(dialog, SiteAddress, kUser, kPassword);
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(LineCount(Window()), 4);
    QVERIFY(!Window().Settings->SavePW.Value);
    QCOMPARE(Window().Settings->PW.Value, std::string());
    QVERIFY(Store.Secrets.empty());
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
