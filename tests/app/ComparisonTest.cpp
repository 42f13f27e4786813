// The comparison without a window: the same folder found in the older tree as the folder shown
// changes, the hints of the lines it gave, and nothing compared once it is off.
#include "Comparison.h"
#include "CompareTrees.h"

#include <QTest>

class ComparisonTest : public QObject {
    Q_OBJECT

private:
    TFolderList Newer{nullptr, ""};
    const TFolderList* OlderRoot = nullptr; // the older tree of the last comparison started

    // A comparison with the earlier scan of CompareTrees.h.
    TComparison Started()
    {
        auto older = std::make_unique<TFolderList>(nullptr, "");
        ScanMemorySite(kOlderSite, *older);
        OlderRoot = older.get();
        TComparison comparison;
        comparison.Start(std::move(older), "the scan of Monday");
        return comparison;
    }

private slots:
    void initTestCase() { ScanMemorySite(kNewerSite, Newer); }

    void findsTheSameFolderInTheOlderTree();
    void followsTheFolderShown();
    void offComparesNothing();
};

void ComparisonTest::findsTheSameFolderInTheOlderTree()
{
    const TComparison comparison = Started();
    QVERIFY(comparison.Active());
    QCOMPARE(comparison.Label(), QStringLiteral("the scan of Monday"));
    QCOMPARE(comparison.SameFolder(Newer), OlderRoot);
    const TFolderList* photos = comparison.SameFolder(*Subfolder(Newer, "/photos"));
    QVERIFY(photos);
    QCOMPARE(photos, Subfolder(*OlderRoot, "/photos"));
    QCOMPARE(QString::fromStdString(photos->Path()), QStringLiteral("/photos/"));
    // New since the earlier scan: nothing to put beside it.
    QCOMPARE(comparison.SameFolder(*Subfolder(Newer, "/new")), nullptr);
}

void ComparisonTest::followsTheFolderShown()
{
    TComparison comparison = Started();
    const TGrowthSummary root = comparison.Follow(Newer, {kUnitBytes, 0, 0, false});
    QCOMPARE(root.Lines.size(), size_t(7));
    QCOMPARE(*comparison.Hint(0), std::string("/photos"));
    QCOMPARE(*comparison.Hint(6),
             std::string("/private: 550 Permission denied (not read whole in this scan)"));

    // Into /photos: beside the older /photos, and the root's hints are gone.
    const TGrowthSummary photos =
        comparison.Follow(*Subfolder(Newer, "/photos"), {kUnitBytes, 0, 0, false});
    QCOMPARE(photos.Lines.size(), size_t(3));
    QCOMPARE(photos.Lines[1].Text, std::string("2000   new   p2"));
    QCOMPARE(photos.Lines[2].Text, std::string("1000   +0   p1"));
    QCOMPARE(*comparison.Hint(0), std::string(".."));
    QCOMPARE(comparison.Hint(3), nullptr);
}

void ComparisonTest::offComparesNothing()
{
    TComparison comparison = Started();
    comparison.Follow(Newer, {kUnitBytes, 0, 0, false});
    comparison.Stop();
    QVERIFY(!comparison.Active());
    QVERIFY(comparison.Label().isEmpty());
    QCOMPARE(comparison.SameFolder(Newer), nullptr);
    QCOMPARE(comparison.Hint(0), nullptr);

    // Started again with another scan: none of the last one's hints stay.
    TComparison again = Started();
    again.Follow(Newer, {kUnitBytes, 0, 0, false});
    again.Start(std::make_unique<TFolderList>(nullptr, ""), "an empty scan");
    QCOMPARE(again.Hint(0), nullptr);
    QCOMPARE(again.SameFolder(*Subfolder(Newer, "/photos")), nullptr);
}

QTEST_GUILESS_MAIN(ComparisonTest)
#include "ComparisonTest.moc"
