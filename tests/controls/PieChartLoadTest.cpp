// Loading the chart: slice order, the total, and the linked list box's lines and objects.
#include "PieChart.h"

#include <QListView>
#include <QtTest>

namespace {

// Loads lines of text into a TPieChart and checks the outcome in the chart and in the list box
// linked to it. A line begins with a number, which becomes the slice's value, and may carry a
// label and an object pointer. LoadSlices sorts the slices, adds up the total and fills the box
// linked at that moment. LineCount, ItemTexts and ItemObjects read the box's model back row by
// row.
int LineCount(const QListView& Box) { return Box.model()->rowCount(); }

QStringList ItemTexts(const QListView& Box)
{
    QStringList texts;
    for (int i = 0; i < LineCount(Box); ++i)
        texts << Box.model()->index(i, 0).data().toString();
    return texts;
}

std::vector<const void*> ItemObjects(const QListView& Box)
{
    std::vector<const void*> objects;
    for (int i = 0; i < LineCount(Box); ++i)
        objects.push_back(TPieChart::LineObject(Box.model()->index(i, 0)));
    return objects;
}

} // namespace

class PieChartLoadTest : public QObject {
    Q_OBJECT

private slots:
    void newChartIsEmpty()
    {
        const TPieChart chart;
        QCOMPARE(chart.size(), QSize(65, 65));
        QCOMPARE(chart.Slices().Count(), size_t{0});
        QCOMPARE(chart.Total(), 0.0);
        QCOMPARE(chart.GhostColour(), TColor{0x00C0C0C0});
        QVERIFY(!chart.ListBox());
        QVERIFY(!chart.SelectedObject());
        QVERIFY(chart.SelectedLabel().empty());
        QCOMPARE(chart.NumColours(), 6);
    }

    void equalValuesTakeTheQuicksortOrder()
    {
        // These serve only as distinct addresses to tell the lines apart; their values are not
        // read.
        const int a = 0, b = 0, c = 0, d = 0;
        TPieChart chart;
        QListView box;
        chart.SetListBox(&box);

        // The two 20s come out last one first, and the total is 5 + 20 + 0 + 20 = 45. Blanks
        // before the number are gone in the box.
        chart.LoadSlices({{"  5   a", &a}, {" 20   b", &b}, {"  0   c", &c}, {" 20   d", &d}});
        QCOMPARE(ItemTexts(box), QStringList({"20   d", "20   b", "5   a", "0   c"}));
        QCOMPARE(ItemObjects(box), (std::vector<const void*>{&d, &b, &a, &c}));
        QCOMPARE(chart.Total(), 45.0);

        chart.LoadSlices({{"4   first", &a}, {"4   second", &b}, {"4   third", &c}});
        QCOMPARE(ItemTexts(box), QStringList({"4   third", "4   second", "4   first"}));
    }

    void unreadableLinesAreLeftOutOfChartAndBox()
    {
        const int folder = 0;
        TPieChart chart;
        QListView box;
        chart.SetListBox(&box);
        // Three lines are dropped: a comma is no decimal sign, a blank line has no number, and 3KB
        // has letters right after its digits. A number without a label is accepted.
        chart.LoadSlices({{"  12   /sub  ", &folder},
                          {"5,5   comma"},
                          {"   "},
                          {"3KB   letters"},
                          {"-20   (free space)"},
                          {"7"}});

        // A negative value is ranked and added by its size, so -20 comes before 12 and the total
        // is 20 + 12 + 7 = 39, while the text keeps its minus.
        QCOMPARE(ItemTexts(box), QStringList({"-20   (free space)", "12   /sub", "7"}));
        QCOMPARE(ItemObjects(box), (std::vector<const void*>{nullptr, &folder, nullptr}));
        QCOMPARE(chart.Total(), 39.0);
    }

    void aLoadWithNothingReadableEmptiesChartAndBox()
    {
        TPieChart chart;
        QListView box;
        chart.SetListBox(&box);
        chart.LoadSlices({{"1   a"}, {"2   b"}});
        QCOMPARE(LineCount(box), 2);

        // A load replaces what was there, even when none of its lines can be read.
        chart.LoadSlices({{"x   a"}, {""}});
        QCOMPARE(LineCount(box), 0);
        QCOMPARE(chart.Slices().Count(), size_t{0});
        QCOMPARE(chart.Total(), 0.0);
    }

    // Lines with their values (as the window gives them) go in by move, unread; the box shows
    // them largest first, and its current line and the chart's current slice follow each other.
    void linesWithValuesShowInTheBoxAndShareTheCurrentLine()
    {
        const int a = 0, b = 0;
        TPieChart chart;
        QListView box;
        chart.SetListBox(&box);
        // The line "1   c" comes without a value but still counts as 1, which makes the total 2 +
        // 30 + 1 + 7 = 40.
        std::vector<TSummaryLine> lines = {
            {"  2   a", &a, 2.0}, {" 30   b", &b, 30.0}, {"1   c"}, {"7   free", nullptr, 7.0}};
        chart.LoadSlices(std::move(lines));
        QCOMPARE(ItemTexts(box), QStringList({"30   b", "7   free", "2   a", "1   c"}));
        QCOMPARE(ItemObjects(box), (std::vector<const void*>{&b, nullptr, &a, nullptr}));
        QCOMPARE(chart.Total(), 40.0);

        // Box rows and slices share one order, so the same index serves for both. The link is
        // tried in each direction: first the chart moves the box, then the box moves the chart.
        chart.SetCurrentSlice(2);
        QCOMPARE(box.currentIndex().row(), 2);
        QCOMPARE(TPieChart::LineObject(box.currentIndex()), static_cast<const void*>(&a));
        box.setCurrentIndex(box.model()->index(1, 0));
        QCOMPARE(chart.CurrentSlice(), std::optional<size_t>(1));
    }

    void relinkingLeavesTheOldBoxAlone()
    {
        TPieChart chart;
        QListView oldBox;
        QListView newBox;
        chart.SetListBox(&oldBox);
        chart.LoadSlices({{"1   a"}});
        // Linking a box does not fill it with the slices already loaded; it stays empty until the
        // next load.
        chart.SetListBox(&newBox);
        QCOMPARE(LineCount(newBox), 0);
        chart.LoadSlices({{"2   b"}, {"3   c"}});
        QCOMPARE(ItemTexts(oldBox), QStringList({"1   a"}));
        QCOMPARE(ItemTexts(newBox), QStringList({"3   c", "2   b"}));
    }

    void aDestroyedListBoxIsDropped()
    {
        TPieChart chart;
        auto box = std::make_unique<QListView>();
        chart.SetListBox(box.get());
        // The box goes away while still linked. The chart must then report no box, and the next
        // load must work without one.
        box.reset();
        QVERIFY(!chart.ListBox());
        chart.LoadSlices({{"1   a"}});
        QCOMPARE(chart.Slices().Count(), size_t{1});
    }
};

QTEST_MAIN(PieChartLoadTest)
#include "PieChartLoadTest.moc"
