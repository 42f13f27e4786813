// The rings' segments and their hit test, without a window.
#include "RingsGeometry.h"
#include "ChartTreeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The main window's chart size: centre (160, 156), radius 156 - 2, rings of 30.8.
constexpr int kWidth = 321;
constexpr int kHeight = 313;

// Three quarters /www (a, b of 2 and 1), a quarter "c"; /www/b holds /deep/... five levels.
const TTestEntry kRoot = Folder(
    "/",
    {Folder("/www", {File("a", 2), Folder("/b", {Folder("/c", {Folder("/d", {File("e", 1)})})})}),
     File("c", 1)});

TPiePoint At(double Angle, double Radius)
{
    return {160 + int(std::lround(std::cos(Angle) * Radius)),
            156 - int(std::lround(std::sin(Angle) * Radius))};
}

} // namespace

TEST(RingsLayout, EachEntrySpansItsShareOfItsFolderOnTheRingOfItsLevel)
{
    const TChartTree tree = TreeOf(kRoot);
    const TRingLayout layout = LayoutRings(tree, kWidth, kHeight);
    EXPECT_EQ(layout.Centre, (TPiePoint{160, 156}));
    EXPECT_DOUBLE_EQ(layout.RingWidth, 154.0 / 5);
    EXPECT_DOUBLE_EQ(layout.OuterRadius(kRingLevels), 154);
    // /www, c, then a and /b within /www's three quarters, then the levels below /b; "e" is
    // on the fifth level, beyond the last ring.
    ASSERT_EQ(layout.Segments.size(), 6u);
    EXPECT_DOUBLE_EQ(layout.Segments[0].EndAngle, 1.5 * kPi);
    EXPECT_EQ(layout.Segments[1].Ring, 1);
    EXPECT_DOUBLE_EQ(layout.Segments[1].StartAngle, 1.5 * kPi);
    EXPECT_EQ(layout.Segments[2].Ring, 2);
    EXPECT_DOUBLE_EQ(layout.Segments[2].EndAngle, kPi);
    EXPECT_DOUBLE_EQ(layout.Segments[3].StartAngle, kPi);
    EXPECT_DOUBLE_EQ(layout.Segments[3].EndAngle, 1.5 * kPi);
    EXPECT_EQ(layout.Segments[5].Ring, 4);
}

TEST(RingsLayout, SegmentsTooThinToDrawAreLeftOutWithWhatLiesInThem)
{
    const TTestEntry root =
        Folder("/", {File("big", 1000), Folder("/thin", {File("x", 0.5), File("y", 0.5)})});
    const TRingLayout layout = LayoutRings(TreeOf(root), kWidth, kHeight);
    ASSERT_EQ(layout.Segments.size(), 1u);
    EXPECT_TRUE(LayoutRings(TreeOf(Folder("/", {})), kWidth, kHeight).Segments.empty());
}

struct TRingHit {
    const char* Name;
    TPiePoint Point;
    std::optional<std::string> Label; // "/" for the folder shown
};

class RingsHitTest : public testing::TestWithParam<TRingHit> {};

TEST_P(RingsHitTest, FindsTheSegmentUnderThePoint)
{
    const TChartTree tree = TreeOf(kRoot);
    const TRingLayout layout = LayoutRings(tree, kWidth, kHeight);
    const std::optional<uint32_t> hit =
        HitTestRings(layout, GetParam().Point.X, GetParam().Point.Y);
    EXPECT_EQ(hit ? std::optional(tree.Nodes[*hit].Label) : std::nullopt, GetParam().Label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RingsHitTest,
    testing::Values(TRingHit{"Centre", {160, 156}, "/"}, TRingHit{"InTheDisc", At(1, 25), "/"},
                    TRingHit{"FirstRing", At(kPi / 2, 45), "/www"},
                    TRingHit{"FirstRingLastQuarter", At(1.75 * kPi, 45), "c"},
                    TRingHit{"SecondRing", At(kPi / 2, 75), "a"},
                    TRingHit{"SecondRingNextSegment", At(1.25 * kPi, 75), "/b"},
                    TRingHit{"FourthRing", At(1.25 * kPi, 140), "/d"},
                    TRingHit{"NothingOutsideAFile", At(1.75 * kPi, 75), std::nullopt},
                    TRingHit{"BeyondTheLastRing", At(1.25 * kPi, 156), std::nullopt},
                    TRingHit{"BorderAngleZero", At(0, 45), std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });
