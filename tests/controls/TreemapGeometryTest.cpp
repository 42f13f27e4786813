// The treemap's squarified layout, its frames, the tiles left out, the hit test and the
// cushions' light, without a window.
#include "TreemapGeometry.h"
#include "ChartTreeFixture.h"

#include <gtest/gtest.h>

namespace {

const TTreemapFrame kNoFrame{0, 0, 1e9};

double Area(const TTileRect& Rect) { return Rect.Width * Rect.Height; }

const TTile& TileOf(const std::vector<TTile>& Tiles, const TChartTree& Tree,
                    const std::string& Label)
{
    for (const TTile& tile : Tiles)
        if (Tree.Nodes[tile.Node].Label == Label) return tile;
    throw std::runtime_error("no tile " + Label);
}

} // namespace

// The example of the squarified layout's paper: areas 6, 6, 4, 3, 2, 2, 1 on a 6 x 4 map.
TEST(TreemapLayout, SquarifiesRowByRowAlongTheShorterSide)
{
    const TTestEntry root = Folder("/", {File("a", 6), File("b", 6), File("c", 4), File("d", 3),
                                         File("e", 2), File("f", 2), File("g", 1)});
    const TChartTree tree = TreeOf(root);
    const std::vector<TTile> tiles = LayoutTreemap(tree, 6, 4, kNoFrame);
    ASSERT_EQ(tiles.size(), 8u);
    EXPECT_EQ(tiles[0].Node, 0u);
    // The first row: a and b stacked at the left, 3 x 2 each.
    EXPECT_DOUBLE_EQ(tiles[1].Rect.Width, 3);
    EXPECT_DOUBLE_EQ(tiles[1].Rect.Height, 2);
    EXPECT_DOUBLE_EQ(tiles[2].Rect.Y, 2);
    // Then c and d across the top of the 3 x 4 left over, 7/3 high.
    EXPECT_DOUBLE_EQ(tiles[3].Rect.X, 3);
    EXPECT_DOUBLE_EQ(tiles[3].Rect.Height, 7.0 / 3);
    EXPECT_DOUBLE_EQ(tiles[4].Rect.Y, 0);
    for (size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_NEAR(Area(tiles[i].Rect), tree.Nodes[tiles[i].Node].Value, 1e-9) << i;
        const TTileRect& r = tiles[i].Rect;
        EXPECT_TRUE(r.X >= -1e-9 && r.Y >= -1e-9 && r.X + r.Width <= 6 + 1e-9 &&
                    r.Y + r.Height <= 4 + 1e-9);
        EXPECT_LE(std::max(r.Width / r.Height, r.Height / r.Width), 3.0) << i;
    }
}

struct TFrameCase {
    const char* Name;
    double Width;
    double Height;
    TTileRect Inner; // where the folder's one child goes
};

class TreemapFrames : public testing::TestWithParam<TFrameCase> {};

// A folder beside a file of the same size: the folder takes the left half.
TEST_P(TreemapFrames, KeepTheBorderAndTheHeaderWhereThereIsRoom)
{
    const TFrameCase& c = GetParam();
    const TTestEntry root = Folder("/", {Folder("/f", {File("x", 10)}), File("y", 10)});
    const TChartTree tree = TreeOf(root);
    const std::vector<TTile> tiles = LayoutTreemap(tree, c.Width, c.Height, {2, 14, 24});
    const TTileRect& x = TileOf(tiles, tree, "x").Rect;
    EXPECT_DOUBLE_EQ(x.X, c.Inner.X);
    EXPECT_DOUBLE_EQ(x.Y, c.Inner.Y);
    EXPECT_DOUBLE_EQ(x.Width, c.Inner.Width);
    EXPECT_DOUBLE_EQ(x.Height, c.Inner.Height);
    const TTile& folder = TileOf(tiles, tree, "/f");
    EXPECT_TRUE(folder.Covered) << "its one child covers the room inside its frame";
    EXPECT_DOUBLE_EQ(folder.Inner.Y, c.Inner.Y);
    EXPECT_DOUBLE_EQ(folder.Inner.Height, c.Inner.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreemapFrames,
    testing::Values(TFrameCase{"BorderAndHeader", 200, 100, {2, 16, 96, 82}},
                    // 100 - 14 - 4 = 82 is room for a child; 40 - 14 - 4 = 22 is not.
                    TFrameCase{"BorderOnly", 80, 40, {2, 2, 36, 36}},
                    TFrameCase{"TooSmallForAFrame", 40, 20, {0, 0, 20, 20}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TreemapLayout, TilesSmallerThanAPixelAreLeftOutWithWhatLiesInThem)
{
    const TTestEntry root = Folder("/", {File("big", 1e6), File("speck", 1),
                                         Folder("/dust", {File("grain", 0.5), File("mote", 0.5)})});
    const TChartTree tree = TreeOf(root);
    const std::vector<TTile> tiles = LayoutTreemap(tree, 100, 100, kNoFrame);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tree.Nodes[tiles[1].Node].Label, "big");
    EXPECT_FALSE(tiles[0].Covered) << "the folder shown stays painted where the speck was";
    EXPECT_TRUE(LayoutTreemap(TreeOf(Folder("/", {})), 100, 100).empty());
}

struct TTileHit {
    const char* Name;
    double X;
    double Y;
    std::optional<std::string> Label; // of the tile hit; "/" the folder shown
};

class TreemapHitTest : public testing::TestWithParam<TTileHit> {};

// A 200 x 100 map: /f in the left half (framed, "x" and "z" inside it), "y" in the right.
TEST_P(TreemapHitTest, FindsTheDeepestTileUnderThePoint)
{
    const TTestEntry root =
        Folder("/", {Folder("/f", {File("x", 6), File("z", 4)}), File("y", 10)});
    const TChartTree tree = TreeOf(root);
    const std::vector<TTile> tiles = LayoutTreemap(tree, 200, 100, {2, 14, 24});
    const std::optional<size_t> hit = HitTestTile(tiles, GetParam().X, GetParam().Y);
    const std::optional<std::string> label =
        hit ? std::optional(tree.Nodes[tiles[*hit].Node].Label) : std::nullopt;
    EXPECT_EQ(label, GetParam().Label);
}

INSTANTIATE_TEST_SUITE_P(Cases, TreemapHitTest,
                         testing::Values(TTileHit{"FileInAFolder", 20, 50, "x"},
                                         TTileHit{"ItsNeighbour", 90, 50, "z"},
                                         TTileHit{"FolderHeader", 50, 8, "/f"},
                                         TTileHit{"FolderBorder", 1, 50, "/f"},
                                         TTileHit{"FileOfTheFolderShown", 150, 50, "y"},
                                         TTileHit{"RightEdgeIsOutside", 200, 50, std::nullopt},
                                         TTileHit{"AboveTheMap", 50, -1, std::nullopt}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TreemapCushion, EachFrameIsLitFromTheUpperLeftAndFallsOffAtItsEdges)
{
    const TTestEntry root = Folder("/", {Folder("/f", {File("x", 1)}), File("y", 1)});
    const TChartTree tree = TreeOf(root);
    const std::vector<TTile> tiles = LayoutTreemap(tree, 200, 100, {2, 14, 24});
    const TTile& x = TileOf(tiles, tree, "x");
    const TTileRect& r = x.Rect;
    const double middle = CushionLight(x.Cushion, r.X + r.Width / 2, r.Y + r.Height / 2);
    const double upperLeft = CushionLight(x.Cushion, r.X + r.Width / 4, r.Y + r.Height / 4);
    const double lowerRight =
        CushionLight(x.Cushion, r.X + 3 * r.Width / 4, r.Y + 3 * r.Height / 4);
    const double edge = CushionLight(x.Cushion, r.X + r.Width - 0.5, r.Y + r.Height - 0.5);
    EXPECT_GT(upperLeft, lowerRight);
    EXPECT_GT(middle, edge);
    EXPECT_GE(edge, 0);
    EXPECT_LE(upperLeft, 1);
    // The nested tile carries its folder's ridge too: its cushion differs from a flat one.
    EXPECT_NE(x.Cushion.X2, TileOf(tiles, tree, "y").Cushion.X2);
}
