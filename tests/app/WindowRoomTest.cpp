// The window's room on the offscreen platform: a long name on the chart and in the list, the
// splitter between them, and the window's place within the screen. The suite runs it on a
// 1280 x 800 screen at a scale of 1 and of 2.
#include "MainForm.h"
#include "ModalSteps.h"
#include "PieChart.h"
#include "RegistryVariables.h"
#include "ScanFixture.h"
#include "WindowTestKit.h"

#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <numbers>

namespace {

const QString kLongName = "WordPress-full-backup-2026-12-31-before-plugin-update-final.tar.gz";

QString FileLine(const QString& Name, long long Size)
{
    return QString("\"-rw-r--r-- 1 o g %1 Jan 1 2000 %2\"").arg(Size).arg(Name);
}

// Moves the splitter's handle by Dx pixels as a drag with the mouse would.
void DragSplitter(QSplitter& Splitter, int Dx)
{
    QWidget* handle = Splitter.handle(1);
    const QPointF from(handle->width() / 2.0, handle->height() / 2.0);
    const QPointF to = from + QPointF(Dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(handle, &press);
    QApplication::sendEvent(handle, &move);
    QApplication::sendEvent(handle, &release);
}

// Whether Widget shows whole within the screen's available area, a window with its frame.
bool OnScreen(const QWidget& Widget)
{
    const QRect global = Widget.isWindow() ? Widget.frameGeometry()
                                           : QRect(Widget.mapToGlobal(QPoint()), Widget.size());
    return Widget.screen()->availableGeometry().contains(global);
}

} // namespace

class WindowRoomTest : public QObject {
    Q_OBJECT

private:
    // The root: the long name, and two smaller files.
    ScriptedServer Server{QString(R"({"folders": {"/": {"lines": [%1, %2, %3]}}})")
                              .arg(FileLine(kLongName, 6000000), FileLine("index.html", 2000000),
                                   FileLine("logo.png", 1000000))
                              .toStdString()};
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;

    TFormMain& Window() { return Run->Window(); }

    void OpenSite()
    {
        Run = std::make_unique<TWindowRun>(Store);
        Run->ShowAndAnswer([&] {
            EnterSite(Run->SiteDialog(), QString::fromStdString(Server.Site()), "anonymous", "x");
        });
        QVERIFY(Run->WaitForScan());
    }

private slots:
    void init() { ForgetSettings(); }
    void cleanup() { Run.reset(); }

    void longNameIsWholeInTheTooltips();
    void splitterGivesTheListRoomAndIsKept();
    void firstPlaceFitsTheScreen();
    void restoredPlaceFitsTheScreen_data();
    void restoredPlaceFitsTheScreen();
};

// The line and the slice, wherever their texts are cut, name the whole file when hovered.
void WindowRoomTest::longNameIsWholeInTheTooltips()
{
    OpenSite();
    QCOMPARE(ListLines(Window()).first(), "5859.4   " + kLongName);
    const QModelIndex line = Window().ListBoxFiles->model()->index(0, 0);
    QCOMPARE(line.data(Qt::ToolTipRole).toString().section('\n', 0, 0), kLongName);

    // The largest slice runs from three o'clock anticlockwise through more than half the pie.
    TPieChart& chart = *Window().PieChart;
    const int side = chart.width();
    const QPoint inSlice(side / 2, side / 5);
    QHelpEvent hover(QEvent::ToolTip, inSlice, chart.mapToGlobal(inSlice));
    QApplication::sendEvent(&chart, &hover);
    QTRY_COMPARE(QToolTip::text().section('\n', 0, 0), kLongName);
    const QPoint outside(1, 1);
    QHelpEvent away(QEvent::ToolTip, outside, chart.mapToGlobal(outside));
    QApplication::sendEvent(&chart, &away);
    QTRY_VERIFY(!QToolTip::isVisible());
}

// A drag of the handle widens the list; the chart stays round, the width survives a restart,
// and a maximised window gives its new width to the list.
void WindowRoomTest::splitterGivesTheListRoomAndIsKept()
{
    OpenSite();
    QSplitter& splitter = *Window().Splitter;
    const int listWidth = Window().ListBoxFiles->width();
    const int chartPane = splitter.sizes().constFirst();
    DragSplitter(splitter, -120);
    QCOMPARE(Window().ListBoxFiles->width(), listWidth + 120);
    QCOMPARE(splitter.sizes().constFirst(), chartPane - 120);
    QCOMPARE(Window().Settings->ChartWidth.Value, chartPane - 120);
    QCOMPARE(Window().PieChart->width(), Window().PieChart->height());
    QCOMPARE(Window().PieChart->width(), chartPane - 120);
    Run.reset();

    OpenSite();
    QCOMPARE(Window().Splitter->sizes().constFirst(), chartPane - 120);
    QCOMPARE(Window().ListBoxFiles->width(), listWidth + 120);
    const int before = Window().ListBoxFiles->width();
    const int windowBefore = Window().width();
    Window().showMaximized();
    QTRY_VERIFY(Window().width() > windowBefore);
    QTRY_COMPARE(Window().ListBoxFiles->width() - before, Window().width() - windowBefore);
    QCOMPARE(Window().Splitter->sizes().constFirst(), chartPane - 120);
}

// At a scale of 2 the screen is 640 x 400: the first place alone would leave Close off it.
void WindowRoomTest::firstPlaceFitsTheScreen()
{
    Run = std::make_unique<TWindowRun>(Store);
    Run->ShowAndAnswer([&] { Run->SiteDialog().reject(); });
    QVERIFY(OnScreen(Window()));
    QVERIFY(OnScreen(*Window().ButtonClose));
    QCOMPARE(Window().PieChart->width(), Window().PieChart->height());
}

void WindowRoomTest::restoredPlaceFitsTheScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::newRow("hanging off the right and bottom") << QRect(500, 300, 700, 500);
    QTest::newRow("larger than the screen") << QRect(0, 0, 3000, 2000);
    QTest::newRow("on no screen") << QRect(9000, 9000, 600, 400);
}

void WindowRoomTest::restoredPlaceFitsTheScreen()
{
    QFETCH(QRect, stored);
    {
        TRegistryInteger left("WindowLeft", 0), top("WindowTop", 0), width("WindowWidth", 0),
            height("WindowHeight", 0);
        left.Value = stored.left();
        top.Value = stored.top();
        width.Value = stored.width();
        height.Value = stored.height();
    }
    Run = std::make_unique<TWindowRun>(Store);
    Run->ShowAndAnswer([&] { Run->SiteDialog().reject(); });
    QVERIFY2(OnScreen(Window()), qPrintable(QString("%1,%2 %3x%4")
                                                .arg(Window().x())
                                                .arg(Window().y())
                                                .arg(Window().width())
                                                .arg(Window().height())));
    QVERIFY(OnScreen(*Window().ButtonClose));
}

QTEST_MAIN(WindowRoomTest)
#include "WindowRoomTest.moc"
