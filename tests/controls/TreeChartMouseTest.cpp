// The treemap and rings widgets report: a click and a double-click on a node, the keys among
// siblings, the tooltip of the node under the pointer, and the tree asked for again as the
// treemap's size changes.
#include "ChartTreeFixture.h"
#include "RingsChart.h"
#include "TreemapChart.h"

#include <QToolTip>
#include <QtTest>

namespace {

// The sizes sum to 100 and run from largest to smallest, so Children[1] is "y" and Children[2] is
// "z". The charts hand back pointers to these very entries, so the tests compare addresses and the
// entries must outlive each chart.
const TTestEntry kRoot =
    Folder("/", {Folder("/big", {File("a", 40), File("b", 20)}), File("y", 30), File("z", 10)});

// Where the treemap put the tile of Label.
QPoint TileCentre(const TTreemapChart& Chart, const std::string& Label)
{
    // Tile rectangles are in widget coordinates, so a middle serves directly as a mouse position.
    // Ask for files: the middle of a folder's tile tends to lie on one of its children.
    for (const TTile& tile : Chart.Tiles())
        if (Chart.Tree().Nodes[tile.Node].Label == Label)
            return {int(tile.Rect.X + tile.Rect.Width / 2),
                    int(tile.Rect.Y + tile.Rect.Height / 2)};
    return {-1, -1};
}

std::string LabelOf(const TTreeChart& Chart, std::optional<uint32_t> Node)
{
    // An empty optional becomes a text that no entry uses, so a failed comparison prints it
    // instead of dereferencing nothing.
    return Node ? Chart.Tree().Nodes[*Node].Label : "(none)";
}

} // namespace

class TreeChartMouseTest : public QObject {
    Q_OBJECT

private slots:
    void clicksAndDoubleClicksReportTheNodeUnderThePointer()
    {
        TTreemapChart chart;
        chart.resize(300, 200);
        chart.SetSource([](const TChartLimits& Limits) { return TreeOf(kRoot, Limits); });
        std::vector<std::string> clicked;
        std::vector<std::string> opened;
        // Both handlers read the selection while they run, so the chart has to set it before it
        // calls them.
        chart.OnClick = [&](QObject*) { clicked.push_back(LabelOf(chart, chart.SelectedNode())); };
        chart.OnDblClick = [&](QObject*) {
            opened.push_back(LabelOf(chart, chart.SelectedNode()));
        };
        QTest::mouseClick(&chart, Qt::LeftButton, {}, TileCentre(chart, "a"));
        QTest::mouseDClick(&chart, Qt::LeftButton, {}, TileCentre(chart, "y"));
        QTest::mouseClick(&chart, Qt::RightButton, {}, TileCentre(chart, "z"));
        // Neither the double-click on "y" nor the right click on "z" may reach OnClick.
        QCOMPARE(clicked, std::vector<std::string>{"a"});
        QCOMPARE(opened, std::vector<std::string>{"y"});
        // Checked after the right click on "z", so this also shows that the right button leaves
        // the selection on "y".
        QCOMPARE(chart.SelectedObject(), static_cast<const void*>(&kRoot.Children[1]));
    }

    void keysMoveAmongTheCurrentNodesSiblings()
    {
        TRingsChart chart;
        chart.resize(321, 313);
        chart.SetSource([](const TChartLimits& Limits) { return TreeOf(kRoot, Limits); });
        // With no node chosen yet, the first key press lands on the first entry instead of
        // stepping past it.
        QTest::keyClick(&chart, Qt::Key_Right);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "/big");
        // From the centre, the folder shown, the keys go to its entries.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, {160, 156});
        QCOMPARE(chart.CurrentNode(), std::optional<uint32_t>(0));
        QTest::keyClick(&chart, Qt::Key_Down);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "/big");
        QTest::keyClick(&chart, Qt::Key_End);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "z");
        QTest::keyClick(&chart, Qt::Key_Left);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "y");
        // Inside /big the keys stay among its own entries.
        chart.SetCurrentNode(chart.Tree().Nodes[1].FirstChild);
        QTest::keyClick(&chart, Qt::Key_Down);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "b");
        // "b" is the last entry of /big: the key neither wraps round to "a" nor leaves the folder
        // for "y".
        QTest::keyClick(&chart, Qt::Key_Down);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "b");
        // The list's line of /big keeps the node inside it; another line moves to its entry.
        chart.SetCurrentObject(&kRoot.Children[0]);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "b");
        chart.SetCurrentObject(&kRoot.Children[2]);
        QCOMPARE(LabelOf(chart, chart.CurrentNode()), "z");
        chart.SetCurrentObject(nullptr);
        QCOMPARE(chart.CurrentNode(), std::nullopt);
    }

    void theTooltipNamesTheNodeUnderThePointer()
    {
        TTreemapChart chart;
        chart.resize(300, 200);
        chart.SetSource([](const TChartLimits& Limits) { return TreeOf(kRoot, Limits); });
        chart.NodeHint = [&](uint32_t Node) {
            return "hint of " + QString::fromStdString(chart.Tree().Nodes[Node].Label);
        };
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QPoint b = TileCentre(chart, "b");
        // The event is sent by hand, with the same point in widget and screen coordinates, so the
        // test needs neither a real pointer nor the hover delay.
        QHelpEvent hover(QEvent::ToolTip, b, chart.mapToGlobal(b));
        QApplication::sendEvent(&chart, &hover);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("hint of b"));
    }

    void theTreemapAsksForWhatItsNewSizeCanShow()
    {
        TTreemapChart chart;
        chart.resize(100, 100);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        std::vector<double> asked;
        chart.SetSource([&](const TChartLimits& Limits) {
            // MinShare is one pixel's share of the area: 100 x 100 gives 1/10000, 200 x 100 gives
            // 1/20000. The first request comes from SetSource, the second from the resize, which
            // Qt delivers at once only because the widget is already visible.
            asked.push_back(Limits.MinShare);
            return TreeOf(kRoot, Limits);
        });
        chart.resize(200, 100);
        QCOMPARE(asked, (std::vector<double>{1.0 / 10000, 1.0 / 20000}));
        // An empty source must drop the old tiles as well, or NodeAt would still find a node at a
        // point inside the widget.
        chart.SetSource({});
        QVERIFY(chart.Tiles().empty());
        QCOMPARE(chart.NodeAt(50, 50), std::nullopt);
    }
};

QTEST_MAIN(TreeChartMouseTest)
#include "TreeChartMouseTest.moc"
