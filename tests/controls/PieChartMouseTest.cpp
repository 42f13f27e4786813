// What the chart reports for clicks: a left double-click and a right-button release, each
// tested at the point where the button went down, and nothing while no handler is assigned.
#include "PieChart.h"

#include <QtTest>

#include <cmath>

namespace {

// The main window's chart with slices of 3 and 1: the first covers three o'clock round to six
// o'clock, the second the last quarter.
constexpr QSize kChartSize(321, 313);
const QPoint kInLarge(100, 100);    // upper left
const QPoint kInSmall(220, 220);    // lower right
const QPoint kOutside(318, 8);      // corner, beyond the radius of 160
const QPoint kLeftOfSix(158, 250);  // just before the border at six o'clock
const QPoint kRightOfSix(162, 250); // just after it, 4 pixels away

} // namespace

class PieChartMouseTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TPieChart> Chart;
    // The address is what identifies a slice in the checks, so both sources can hold the same
    // value.
    const int Large = 0;
    const int Small = 0;
    int DblClicks = 0;
    int RightClicks = 0;

    // Kept out of init() so that a test can leave the chart without handlers. A failed QCOMPARE
    // returns from the lambda before the counter rises, so a wrong sender also shows up as a
    // missing click.
    void AssignHandlers()
    {
        Chart->OnDblClick = [this](QObject* Sender) {
            QCOMPARE(Sender, Chart.get());
            ++DblClicks;
        };
        Chart->OnRightClick = [this](QObject* Sender) {
            QCOMPARE(Sender, Chart.get());
            ++RightClicks;
        };
    }

private slots:
    // Qt Test runs this before each test function and each data row, so a selection or press point
    // cannot leak into the next one. The smaller slice is loaded first on purpose: kInSmall finds
    // it in the last quarter only if the chart puts the largest slice first.
    void init()
    {
        Chart = std::make_unique<TPieChart>();
        Chart->resize(kChartSize);
        Chart->LoadSlices({{"1   small", &Small}, {"3   /large", &Large}});
        DblClicks = 0;
        RightClicks = 0;
    }

    void pressRecordsThePointForAnyButton()
    {
        QTest::mousePress(Chart.get(), Qt::MiddleButton, {}, QPoint(12, 34));
        QCOMPARE(Chart->DownX(), 12);
        QCOMPARE(Chart->DownY(), 34);
        QCOMPARE(DblClicks + RightClicks, 0);
    }

    // The second and third rows release over the large slice after pressing elsewhere. A chart
    // that tested the release point would report the large slice in both, instead of the small one
    // and a miss.
    void rightReleaseTestsThePressPoint_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("hits");
        QTest::addColumn<bool>("large");
        QTest::newRow("large slice") << kInLarge << kInLarge << true << true;
        QTest::newRow("released elsewhere") << kInSmall << kInLarge << true << false;
        QTest::newRow("outside the circle") << kOutside << kInLarge << false << false;
    }

    void rightReleaseTestsThePressPoint()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(bool, hits);
        QFETCH(bool, large);
        AssignHandlers();
        QTest::mousePress(Chart.get(), Qt::RightButton, {}, press);
        QTest::mouseRelease(Chart.get(), Qt::RightButton, {}, release);
        QCOMPARE(RightClicks, hits ? 1 : 0);
        QCOMPARE(DblClicks, 0);
        if (hits) {
            QCOMPARE(Chart->SelectedObject(), large ? &Large : &Small);
            QCOMPARE(Chart->SelectedLabel(), std::string(large ? "/large" : "small"));
        } else {
            // The chart is fresh from init(), so a miss must leave the selection at null.
            QVERIFY(!Chart->SelectedObject());
        }
    }

    void leftReleaseIsNoRightClick()
    {
        AssignHandlers();
        QTest::mouseClick(Chart.get(), Qt::LeftButton, {}, kInLarge);
        QCOMPARE(RightClicks, 0);
        QVERIFY(!Chart->SelectedObject());
    }

    // AssignHandlers() is not called here. Both clicks land inside the large slice, so an empty
    // selection shows that a chart without handlers does not even store the hit.
    void withoutHandlersNothingIsSelected()
    {
        QTest::mouseClick(Chart.get(), Qt::RightButton, {}, kInLarge);
        QTest::mouseDClick(Chart.get(), Qt::LeftButton, {}, kInLarge);
        QVERIFY(!Chart->SelectedObject());
        QVERIFY(Chart->SelectedLabel().empty());
    }

    // The first click selects the small slice. The second misses, which neither calls the handler
    // nor clears what was selected, so a reader of the selection can still see an older hit.
    void aMissKeepsTheLastSelection()
    {
        AssignHandlers();
        QTest::mouseClick(Chart.get(), Qt::RightButton, {}, kInSmall);
        QTest::mouseClick(Chart.get(), Qt::RightButton, {}, kOutside);
        QCOMPARE(RightClicks, 1);
        QCOMPARE(Chart->SelectedObject(), &Small);
    }

    void doubleClickTestsTheFirstPress()
    {
        // Sent straight to the widget.
        AssignHandlers();
        QTest::mouseClick(Chart.get(), Qt::LeftButton, {}, kLeftOfSix);
        // The hit test uses the point of the earlier press at x = 158, hence the large slice,
        // although this click lies on the small one. The stored point moves afterwards, so DownX()
        // ends at 162.
        QTest::mouseDClick(Chart.get(), Qt::LeftButton, {}, kRightOfSix);
        QCOMPARE(DblClicks, 1);
        QCOMPARE(Chart->SelectedObject(), &Large);
        QCOMPARE(Chart->DownX(), kRightOfSix.x());
    }

    void doubleClickThroughTheWindowSystemTestsTheFirstPress()
    {
        // Raw presses and releases through the window system, which turns the second press
        // into the double-click.
        AssignHandlers();
        Chart->show();
        // The native window must be exposed before input is fed to it.
        QVERIFY(QTest::qWaitForWindowExposed(Chart.get()));
        QWindow* window = Chart->windowHandle();
        // State holds the buttons still down after the event, so a release passes NoButton while
        // the button argument stays left. Events are processed after each call so that the next
        // one meets the finished state.
        const auto send = [&](QPoint Point, QEvent::Type Type, Qt::MouseButtons State, int Time) {
            qt_handleMouseEvent(window, Point, window->mapToGlobal(Point), State, Qt::LeftButton,
                                Type, {}, Time);
            QCoreApplication::processEvents();
        };
        send(kLeftOfSix, QEvent::MouseButtonPress, Qt::LeftButton, 10000);
        send(kLeftOfSix, QEvent::MouseButtonRelease, Qt::NoButton, 10010);
        // Qt makes this a double-click because it comes 20 ms and 4 pixels after the first press;
        // both gaps must stay within the platform's double-click limits.
        send(kRightOfSix, QEvent::MouseButtonPress, Qt::LeftButton, 10020);
        send(kRightOfSix, QEvent::MouseButtonRelease, Qt::NoButton, 10030);
        QCOMPARE(DblClicks, 1);
        QCOMPARE(Chart->SelectedObject(), &Large);
        QCOMPARE(Chart->DownX(), kRightOfSix.x());
    }

    // The double-click handler belongs to the left button. With the right one the event merely
    // records its point, and nothing is selected.
    void rightDoubleClickIsAPlainPress()
    {
        AssignHandlers();
        QTest::mouseDClick(Chart.get(), Qt::RightButton, {}, kInSmall);
        QCOMPARE(DblClicks, 0);
        QCOMPARE(Chart->DownX(), kInSmall.x());
        QVERIFY(!Chart->SelectedObject());
    }
};

QTEST_MAIN(PieChartMouseTest)
#include "PieChartMouseTest.moc"
