// The painted treemap and rings, checked pixel by pixel at chosen points: colours by the
// folder shown's entry, the colour hook, the cushions' light, the "other" fill, the centre
// disc and the rings darkening outwards.
#include "ChartTreeFixture.h"
#include "PiePainter.h"
#include "RingsPainter.h"
#include "TreemapPainter.h"

#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// A border of 2, no header, and 24 as the least room inside a frame, as the frame cases of the
// geometry test use these fields.
const TTreemapFrame kFrame{2, 0, 24};

// /big (its two files) in the left three fifths, "y" and the gathered small files after it.
const TTestEntry kRoot = Folder("/", {Folder("/big", {File("a", 40), File("b", 20)}), File("y", 30),
                                      File("s1", 5), File("s2", 5)});

TTreeLook StandardLook()
{
    // The last field is the colour hook; left empty, it makes the fills come from the palette.
    return {TColourPalette(), 0x00C0C0C0, QFont(), std::nullopt, Qt::black, {}};
}

// Coordinates are cut down, not rounded, so a point one short of a tile's far edge stays inside
// it: an edge at 178.6 gives 177.6, pixel 177.
QColor Pixel(const QImage& Image, double X, double Y) { return Image.pixelColor(int(X), int(Y)); }

// The same hue, a cushion's light aside.
bool SameHue(QColor Painted, QColor Fill)
{
    // Light changes brightness but hardly hue, and six degrees absorb the rounding of the colour
    // channels. Qt gives greys a hue of -1, so the "other" tile is checked by its saturation
    // instead.
    return std::abs(Painted.hsvHue() - Fill.hsvHue()) <= 6;
}

QPoint At(const TRingLayout& Layout, double Angle, double Radius)
{
    // Angles run anticlockwise from three o'clock while image rows grow downwards, hence the
    // minus: a quarter turn at radius 10 is ten pixels above the centre.
    return {Layout.Centre.X + int(std::lround(std::cos(Angle) * Radius)),
            Layout.Centre.Y - int(std::lround(std::sin(Angle) * Radius))};
}

} // namespace

class TreeChartPaintTest : public QObject {
    Q_OBJECT

private slots:
    void treemapTilesTakeTheirEntrysColourAndAreLitInTheMiddle()
    {
        // A least share of 0.08 gathers "s1" and "s2", 5 of 100 each, into one "other" node of 10,
        // while "b" with 20 keeps its own tile.
        const TChartTree tree = TreeOf(kRoot, {0.08});
        const std::vector<TTile> tiles = LayoutTreemap(tree, 300, 200, kFrame);
        const QImage picture = ComposeTreemap(tree, tiles, {300, 200}, StandardLook(), kFrame);
        for (const TTile& tile : tiles) {
            // The folder shown lies beneath its entries and belongs to none of them, so it has no
            // palette slot to compare.
            if (tile.Node == 0) continue;
            const TChartNode& node = tree.Nodes[tile.Node];
            const TTileRect& r = tile.Rect;
            // Away from the label in the middle.
            const QColor lit = Pixel(picture, r.X + r.Width / 3, r.Y + r.Height / 3);
            const QColor corner = Pixel(picture, r.X + r.Width - 1, r.Y + r.Height - 1);
            if (node.IsOther()) {
                QCOMPARE(lit.hsvSaturation(), 0); // grey, whatever the light
                continue;
            }
            // The tile of /big passes too: a third of the way in lies one of its files, which
            // shares its Group and so its hue.
            QVERIFY2(SameHue(lit, ColourOf(kStandardColours[node.Group])),
                     qPrintable(QString::fromStdString(node.Label)));
            QVERIFY2(qGray(lit.rgb()) > qGray(corner.rgb()) + 40,
                     qPrintable(QString::fromStdString(node.Label)));
        }
    }

    void treemapColoursByTheHookWhereOneIsGiven()
    {
        const TChartTree tree = TreeOf(kRoot);
        const std::vector<TTile> tiles = LayoutTreemap(tree, 300, 200, kFrame);
        TTreeLook look = StandardLook();
        look.Colour = [](const TChartTree& Tree, uint32_t Node) {
            return Tree.Nodes[Node].Label == "y" ? QColor(Qt::red) : QColor(Qt::blue);
        };
        const QImage picture = ComposeTreemap(tree, tiles, {300, 200}, look, kFrame);
        for (const TTile& tile : tiles) {
            if (tile.Node == 0) continue;
            const QColor lit = Pixel(picture, tile.Rect.X + tile.Rect.Width / 3,
                                     tile.Rect.Y + tile.Rect.Height / 3);
            // Pure red and pure blue keep hues of exactly 0 and 240 however strongly they are lit,
            // so no tolerance is needed here.
            QCOMPARE(lit.hsvHue(), tree.Nodes[tile.Node].Label == "y" ? 0 : 240);
        }
    }

    void treemapAtTwiceTheDensityFillsEveryDevicePixel()
    {
        const TChartTree tree = TreeOf(kRoot);
        const std::vector<TTile> tiles = LayoutTreemap(tree, 300, 200, kFrame);
        // The tiles stay in logical units and only the picture grows: 300 x 200 at a ratio of 2
        // has 600 x 400 device pixels. pixelColor counts device pixels, so the far corner is (599,
        // 399).
        const QImage picture = ComposeTreemap(tree, tiles, {300, 200}, StandardLook(), kFrame, 2);
        QCOMPARE(picture.size(), QSize(600, 400));
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        for (const QPoint corner : {QPoint(0, 0), QPoint(599, 0), QPoint(0, 399), QPoint(599, 399)})
            QCOMPARE(picture.pixelColor(corner).alpha(), 255);
    }

    void treemapOfNothingIsTransparent()
    {
        const QImage picture = ComposeTreemap({}, {}, {50, 40}, StandardLook(), kFrame);
        QCOMPARE(picture.size(), QSize(50, 40));
        // Unlike the empty rings, an empty treemap paints no ghost shape.
        QCOMPARE(picture.pixelColor(25, 20).alpha(), 0);
    }

    void ringsShowTheFolderInTheCentreAndEachLevelOnItsRing()
    {
        const TChartTree tree = TreeOf(kRoot, {0.08});
        const TRingLayout layout = LayoutRings(tree, 321, 313);
        const QImage picture = ComposeRings(tree, layout, {321, 313}, StandardLook());
        QCOMPARE(picture.pixelColor(At(layout, 2, 10)), ColourOf(0x00C0C0C0));
        // /big takes 0..0.6 of the circle, "a" the first two thirds of that on ring 2.
        const double ring1 = (layout.InnerRadius(1) + layout.OuterRadius(1)) / 2;
        // The radius of 154 is split into five parts of 30.8, the innermost being the disc. The
        // middle of ring 1 is therefore at 46.2 and that of ring 2 at 77, well away from the
        // borders.
        const double ring2 = (layout.InnerRadius(2) + layout.OuterRadius(2)) / 2;
        const QColor slot0 = ColourOf(kStandardColours[0]);
        // This angle is 0.3 radians, not a share of the circle. It lies inside /big, which ends at
        // 3.77, and inside "a", which ends at 2.51, so one angle serves both rings.
        QCOMPARE(picture.pixelColor(At(layout, 0.3, ring1)).rgb(), RingFill(slot0, 1).rgb());
        QCOMPARE(picture.pixelColor(At(layout, 0.3, ring2)).rgb(), RingFill(slot0, 2).rgb());
        QVERIFY(qGray(RingFill(slot0, 2).rgb()) < qGray(RingFill(slot0, 1).rgb()));
        // Three quarters of a turn falls in the share of "y", from 0.6 to 0.9 of the circle; "y"
        // is the second entry and takes the second slot.
        QCOMPARE(picture.pixelColor(At(layout, 2 * kPi * 0.75, ring1)).rgb(),
                 RingFill(ColourOf(kStandardColours[1]), 1).rgb());
        // The two small files, one "other" segment at the end.
        QCOMPARE(picture.pixelColor(At(layout, 2 * kPi * 0.95, ring1)).rgb(),
                 RingFill(ColourOf(kOtherColour), 1).rgb());
        // Nothing on ring 2 outside /big; nothing beyond the last ring.
        QCOMPARE(picture.pixelColor(At(layout, 2 * kPi * 0.75, ring2)).alpha(), 0);
        // The last ring ends at 154, so this point at 156 is just past it yet still inside the
        // picture.
        QCOMPARE(picture.pixelColor(At(layout, 1, layout.OuterRadius(kRingLevels) + 2)).alpha(), 0);
    }

    void emptyRingsAreTheGhostDisc()
    {
        const TRingLayout layout = LayoutRings({}, 200, 200);
        const QImage picture = ComposeRings({}, layout, {200, 200}, StandardLook());
        // The centre disc alone would reach only a fifth of the radius, at most 20 here, so a
        // ghost pixel at 80 shows that the disc spreads over the rings' place.
        QCOMPARE(picture.pixelColor(At(layout, 1, 80)), ColourOf(0x00C0C0C0));
    }
};

// The pictures need no widget, but drawing their labels with a QFont needs the application object
// this macro creates.
QTEST_MAIN(TreeChartPaintTest)
#include "TreeChartPaintTest.moc"
