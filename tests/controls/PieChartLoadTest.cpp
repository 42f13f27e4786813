// Loading the chart: slice order, the total, and the linked list box's items and objects.
#include "PieChart.h"

#include <QListWidget>
#include <QtTest>

namespace {

QStringList ItemTexts(const QListWidget& Box)
{
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i)
        texts << Box.item(i)->text();
    return texts;
}

std::vector<const void*> ItemObjects(const QListWidget& Box)
{
    std::vector<const void*> objects;
    for (int i = 0; i < Box.count(); ++i)
        objects.push_back(TPieChart::ItemObject(*Box.item(i)));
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
        const int a = 0, b = 0, c = 0, d = 0;
        TPieChart chart;
        QListWidget box;
        chart.SetListBox(&box);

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
        QListWidget box;
        chart.SetListBox(&box);
        chart.LoadSlices({{"  12   /sub  ", &folder},
                          {"5,5   comma"},
                          {"   "},
                          {"3KB   letters"},
                          {"-20   (free space)"},
                          {"7"}});

        QCOMPARE(ItemTexts(box), QStringList({"-20   (free space)", "12   /sub", "7"}));
        QCOMPARE(ItemObjects(box), (std::vector<const void*>{nullptr, &folder, nullptr}));
        QCOMPARE(chart.Total(), 39.0);
    }

    void aLoadWithNothingReadableEmptiesChartAndBox()
    {
        TPieChart chart;
        QListWidget box;
        chart.SetListBox(&box);
        chart.LoadSlices({{"1   a"}, {"2   b"}});
        QCOMPARE(box.count(), 2);

        chart.LoadSlices({{"x   a"}, {""}});
        QCOMPARE(box.count(), 0);
        QCOMPARE(chart.Slices().Count(), size_t{0});
        QCOMPARE(chart.Total(), 0.0);
    }

    void relinkingLeavesTheOldBoxAlone()
    {
        TPieChart chart;
        QListWidget oldBox;
        QListWidget newBox;
        chart.SetListBox(&oldBox);
        chart.LoadSlices({{"1   a"}});
        chart.SetListBox(&newBox);
        QCOMPARE(newBox.count(), 0);
        chart.LoadSlices({{"2   b"}, {"3   c"}});
        QCOMPARE(ItemTexts(oldBox), QStringList({"1   a"}));
        QCOMPARE(ItemTexts(newBox), QStringList({"3   c", "2   b"}));
    }

    void aDestroyedListBoxIsDropped()
    {
        TPieChart chart;
        auto box = std::make_unique<QListWidget>();
        chart.SetListBox(box.get());
        box.reset();
        QVERIFY(!chart.ListBox());
        chart.LoadSlices({{"1   a"}});
        QCOMPARE(chart.Slices().Count(), size_t{1});
    }
};

QTEST_MAIN(PieChartLoadTest)
#include "PieChartLoadTest.moc"
