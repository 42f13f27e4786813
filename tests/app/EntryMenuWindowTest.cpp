// The entry menu of the chart and the list (path and URL to the clipboard, a folder beside its
// earlier scan) and the path bar above the chart, on a site held in memory.
#include "MainForm.h"
#include "MemorySite.h"
#include "PathBar.h"
#include "PieChart.h"
#include "ScanArchive.h"
#include "SpaceTablesForm.h"
#include "WindowTestKit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// "/pub" holds nearly everything, so its slice takes the chart's top.
const char* const kTree = R"({"folders": {
    "/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 pub",
                    "-rw-r--r-- 1 o g 10 Jan 1 2000 a b?.txt"]},
    "/pub/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 www",
                        "-rw-r--r-- 1 o g 10 Jan 1 2000 f"]},
    "/pub/www/": {"lines": ["drwxr-xr-x 2 o g 0 Jan 1 2000 deep",
                            "-rw-r--r-- 1 o g 5000 Jan 1 2000 x"]},
    "/pub/www/deep/": {"lines": ["-rw-r--r-- 1 o g 9000 Jan 1 2000 g"]}}})";

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// A right-click on the list's line of that label, as the window system reports it: QTest's
// clicks never reach a widget as a context menu event.
void RightClickLine(const TFormMain& Window, const QString& Label)
{
    QListView& list = *Window.ListBoxFiles;
    for (int i = 0; i < list.model()->rowCount(); ++i) {
        const QModelIndex line = list.model()->index(i, 0);
        if (line.data().toString().endsWith("   " + Label)) {
            const QPoint point = list.visualRect(line).center();
            QContextMenuEvent click(QContextMenuEvent::Mouse, point,
                                    list.viewport()->mapToGlobal(point));
            QApplication::sendEvent(list.viewport(), &click);
            return;
        }
    }
    qFatal("no line %s", qPrintable(Label));
}

// What the entry menu copies as the path and the URL, the menu closed after each.
QStringList Copied(TFormMain& Window)
{
    QStringList copied;
    for (QAction* item : {Window.MenuCopyPath, Window.MenuCopyUrl}) {
        QGuiApplication::clipboard()->clear();
        if (item->isEnabled()) item->trigger();
        copied << Clipboard();
    }
    Window.EntryMenu->hide();
    return copied;
}

} // namespace

class EntryMenuWindowTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;
    const TMemorySite Site{kTree};

    TFormMain& Window() { return Run->Window(); }

    void OpenSite(const QString& Address)
    {
        Run = std::make_unique<TWindowRun>(Store);
        Window().MakeListers = [this](const TLogin&, const TScanOptions&,
                                      const std::atomic<bool>&) { return Site.Listers(); };
        Run->ShowAndAnswer([&] { EnterSite(Run->SiteDialog(), Address, "u", "pw"); });
        QVERIFY(Run->WaitForScan());
    }

private slots:
    void init()
    {
        ForgetSettings();
        QDir(QString::fromStdString(TScanArchive::DefaultFolder())).removeRecursively();
    }
    void cleanup() { Run.reset(); }

    void copiesThePathAndTheUrlOfAnEntry();
    void comparesAFolderWithTheLastScanKept();
    void pathBarStepsUp();
    void pathBarLeavesOutTheMiddleForRoom();
};

void EntryMenuWindowTest::copiesThePathAndTheUrlOfAnEntry()
{
    OpenSite("ftpes://u:secret@files.example:2121");
    RightClickLine(Window(), "a b?.txt");
    QVERIFY(Window().EntryMenu->isVisible());
    // The login never goes into the URL; a "?" in a name is escaped, not a query.
    QCOMPARE(Copied(Window()),
             QStringList({"/a b?.txt", "ftpes://files.example:2121/a%20b%3F.txt"}));

    // On the chart: the slice under the pointer, a folder's URL ending in "/".
    QTest::mouseClick(Window().PieChart, Qt::RightButton, {},
                      QPoint(Window().PieChart->width() / 2, 20));
    QVERIFY(Window().EntryMenu->isVisible());
    QCOMPARE(Copied(Window()), QStringList({"/pub", "ftpes://files.example:2121/pub/"}));

    // The menu key on the chart takes its current slice; ".." stands for the folder above.
    DoubleClickLine(Window(), "/pub");
    ClickLine(Window(), "f");
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(Window().PieChart, &key);
    QVERIFY(Window().EntryMenu->isVisible());
    QCOMPARE(Copied(Window()), QStringList({"/pub/f", "ftpes://files.example:2121/pub/f"}));
    RightClickLine(Window(), "..");
    QCOMPARE(Copied(Window()), QStringList({"/", "ftpes://files.example:2121/"}));
    QVERIFY(!Window().MenuCompareFolder->isEnabled()); // no earlier scan is kept yet

    // The largest files below a folder chosen, not below the one shown; none for a file.
    RightClickLine(Window(), "f");
    QVERIFY(!Window().MenuLargestBelow->isEnabled());
    RightClickLine(Window(), "..");
    Window().MenuLargestBelow->trigger();
    Window().EntryMenu->hide();
    const QTreeWidget& largest = *Window().FormSpaceTables->TableSpace;
    QVERIFY(Window().FormSpaceTables->isVisible());
    QCOMPARE(Window().FormSpaceTables->View(), TSpaceView::LargestFiles);
    QCOMPARE(largest.topLevelItem(0)->text(0), QStringLiteral("/pub/www/deep/g"));
    QCOMPARE(QString::fromStdString(Window().DisplayedList()->Path()), QStringLiteral("/pub/"));
}

// The comparison follows the folder shown: comparing a folder shows it beside the scan kept
// before the one on screen.
void EntryMenuWindowTest::comparesAFolderWithTheLastScanKept()
{
    OpenSite("compare.example");
    TFolderList earlier(nullptr, "/");
    ScanMemorySite(kTree, earlier);
    TScanArchive().Save(KeptScanSite(Window().OpenedSite, *Window().RootList), earlier,
                        QDateTime::currentSecsSinceEpoch() - 3600);
    RightClickLine(Window(), "/pub");
    QVERIFY(Window().MenuCompareFolder->isEnabled());
    Window().MenuCompareFolder->trigger();
    Window().EntryMenu->hide();
    QVERIFY(Window().Comparing());
    QCOMPARE(QString::fromStdString(Window().DisplayedList()->Path()), QStringLiteral("/pub/"));
    QVERIFY2(Panel(Window(), 3).contains("beside the scan of"), qPrintable(Panel(Window(), 3)));
}

void EntryMenuWindowTest::pathBarStepsUp()
{
    OpenSite("bar.example");
    TPathBar& bar = *Window().PathBar;
    QCOMPARE(bar.Parts(), QStringList({"/"}));
    DoubleClickLine(Window(), "/pub");
    DoubleClickLine(Window(), "/www");
    DoubleClickLine(Window(), "/deep");
    QCOMPARE(bar.Parts(), QStringList({"/", "pub", "www", "deep"}));

    QTest::mouseClick(bar.ButtonOf(1), Qt::LeftButton);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/pub/...."));
    QCOMPARE(bar.Parts(), QStringList({"/", "pub"}));
    // The folder stepped up from is the current line.
    QVERIFY(Window().ListBoxFiles->currentIndex().data().toString().endsWith("   /www"));

    // From the keyboard: the bar is one stop, Home goes to the top, Return steps there.
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Home);
    QTest::keyClick(&bar, Qt::Key_Return);
    QCOMPARE(Panel(Window(), 3), QStringLiteral("/...."));
}

void EntryMenuWindowTest::pathBarLeavesOutTheMiddleForRoom()
{
    QWidget window;
    auto& bar = *new TPathBar(&window);
    window.show();
    QSignalSpy chosen(&bar, &TPathBar::PartChosen);
    const QStringList parts{"/", "first", "second", "third", "fourth", "fifth", "last"};
    bar.resize(2000, bar.sizeHint().height());
    bar.SetParts(parts);
    QCOMPARE(bar.ShownParts(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    int width = 0;
    for (const int part : {0, 5, 6})
        width += bar.ButtonOf(part)->sizeHint().width();
    bar.resize(width + bar.findChild<QToolButton*>("PathHidden")->sizeHint().width(), 30);
    QTRY_COMPARE(bar.ShownParts(), QList<int>({0, 5, 6}));
    auto* hidden = bar.findChild<QToolButton*>("PathHidden");
    QVERIFY(!hidden->isHidden());
    const QList<QAction*> left = hidden->menu()->actions();
    QCOMPARE(left.size(), 4);
    QCOMPARE(left.front()->text(), QStringLiteral("first"));
    left.back()->trigger();
    QCOMPARE(chosen.takeFirst().front().toInt(), 4);

    // A long name is cut in its middle, whole in its tooltip.
    const QString longName(300, QChar('n'));
    bar.SetParts({"/", longName});
    QVERIFY(bar.ButtonOf(1)->text().contains(QChar(0x2026)));
    QCOMPARE(bar.ButtonOf(1)->toolTip(), longName);
}

QTEST_MAIN(EntryMenuWindowTest)
#include "EntryMenuWindowTest.moc"
