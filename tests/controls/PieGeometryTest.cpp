// Angles, the hit test, the wedges of a paint pass and the label corner rule, without a window.
#include "PieGeometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The main window's chart: centre (160, 156), hit radius 160.
constexpr int kWidth = 321;
constexpr int kHeight = 313;

TEST(PointAngle, QuadrantsAxesAndOrigin)
{
    EXPECT_DOUBLE_EQ(PointAngle(0, 0), kPi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(3, 0), kPi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(-3, 0), -kPi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(0, 2), 0);
    EXPECT_DOUBLE_EQ(PointAngle(0, -2), kPi);
    EXPECT_DOUBLE_EQ(PointAngle(1, 1), kPi / 4);
    EXPECT_DOUBLE_EQ(PointAngle(1, -1), 3 * kPi / 4);
    EXPECT_DOUBLE_EQ(PointAngle(-1, -1), -3 * kPi / 4);
    EXPECT_DOUBLE_EQ(PointAngle(-1, 1), -kPi / 4);
}

struct THitCase {
    const char* Name;
    std::vector<double> Values;
    int X;
    int Y;
    std::optional<size_t> Expected;
};

class HitTest : public testing::TestWithParam<THitCase> {};

TEST_P(HitTest, FindsTheSliceUnderThePoint)
{
    const THitCase& c = GetParam();
    double total = 0;
    for (double v : c.Values)
        total += v;
    EXPECT_EQ(HitTestSlice(c.Values, total, kWidth, kHeight, c.X, c.Y), c.Expected);
}

// Slices of 3 and 1: the first from three o'clock round to six o'clock, the second after it.
const std::vector<double> kThreeOne = {3, 1};
// One large slice and three too thin to paint; they still cover the last 0.019 radians.
const std::vector<double> kThinTail = {1000, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    testing::Values(THitCase{"CentreIsStraightUp", kThreeOne, 160, 156, 0},
                    THitCase{"AngleExactlyZero", kThreeOne, 200, 156, std::nullopt},
                    THitCase{"JustAboveZero", kThreeOne, 200, 155, 0},
                    THitCase{"JustBelowZero", kThreeOne, 200, 157, 1},
                    THitCase{"BorderBetweenSlices", kThreeOne, 160, 200, std::nullopt},
                    THitCase{"LeftOfBorder", kThreeOne, 159, 200, 0},
                    THitCase{"RightOfBorder", kThreeOne, 161, 200, 1},
                    THitCase{"DistanceEqualsRadius", kThreeOne, 160, -4, std::nullopt},
                    THitCase{"JustInsideRadius", kThreeOne, 160, -3, 0},
                    THitCase{"LeftEdgeAtRadius", kThreeOne, 0, 156, std::nullopt},
                    THitCase{"LeftEdgeInside", kThreeOne, 1, 156, 0},
                    THitCase{"UnpaintedThinSlice", kThinTail, 310, 157, 2},
                    THitCase{"NoSlices", {}, 100, 100, std::nullopt},
                    THitCase{"AllZero", {0, 0}, 100, 100, std::nullopt}),
    [](const testing::TestParamInfo<THitCase>& info) { return info.param.Name; });

TEST(HitTestRadius, TakesTheLargerSide)
{
    // 200 wide, 300 high: radius 150 round (100, 150), so the left edge (100 away) still hits.
    EXPECT_EQ(HitTestSlice({1}, 1, 200, 300, 0, 150), 0u);
    EXPECT_EQ(HitTestSlice({1}, 1, 200, 300, 100, 1), 0u);
    EXPECT_EQ(HitTestSlice({1}, 1, 200, 300, 100, 0), std::nullopt);
}

TEST(PiePass, WalksWedgesFromThreeOClock)
{
    TPiePass pass(kWidth, kHeight, 4);
    const std::optional<TWedge> first = pass.Next(3);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->StartAngle, 0);
    EXPECT_DOUBLE_EQ(first->EndAngle, 1.5 * kPi);
    EXPECT_EQ(first->StartPoint, (TPiePoint{1160, 156}));
    EXPECT_EQ(first->EndPoint, (TPiePoint{160, 1156}));
    EXPECT_DOUBLE_EQ(first->PaintedStart(pass.Centre()), 0);
    EXPECT_DOUBLE_EQ(first->PaintedSpan(pass.Centre()), 1.5 * kPi);

    EXPECT_FALSE(pass.Next(0)) << "a slice of 0 is passed over";
    const std::optional<TWedge> second = pass.Next(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->StartPoint, first->EndPoint);
    EXPECT_EQ(second->EndPoint, (TPiePoint{1160, 156}));
    EXPECT_DOUBLE_EQ(second->PaintedSpan(pass.Centre()), 0.5 * kPi);
    EXPECT_TRUE(pass.GoOn());
}

TEST(PiePass, OneSliceSpansTheWholeCircle)
{
    TPiePass pass(kWidth, kHeight, 7);
    const std::optional<TWedge> only = pass.Next(7);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->StartPoint, only->EndPoint);
    EXPECT_DOUBLE_EQ(only->PaintedSpan(pass.Centre()), 2 * kPi);
}

TEST(PiePass, ATooThinSliceEndsThePass)
{
    // 2 pi / 1000 is 0.00628, below the 0.007 threshold.
    TPiePass pass(kWidth, kHeight, 1000);
    EXPECT_TRUE(pass.Next(900));
    EXPECT_FALSE(pass.Next(1));
    EXPECT_FALSE(pass.GoOn());
    EXPECT_FALSE(pass.Next(99)) << "nothing after the end of the pass";
}

TEST(LabelTopLeft, CentredOnTheLeftForOneSlice)
{
    TPiePass pass(kWidth, kHeight, 1);
    const TWedge whole = *pass.Next(1);
    // Trial centre (4, 156); farthest corner of a 40 x 14 box lies 176 out, so the label
    // centre moves in to 312 - 176 = 136 from the centre.
    EXPECT_EQ(LabelTopLeft(whole, kWidth, kHeight, 40, 14), (TPiePoint{4, 149}));
}

TEST(LabelTopLeft, MiddleDirectionOfAQuarter)
{
    TPiePass pass(kWidth, kHeight, 4);
    const TWedge quarter = *pass.Next(1);
    // Middle pi/4: trial centre (270, 46); the farthest corner of a 20 x 10 box, (280, 41),
    // lies 166 out, so the label centre moves in to 146: (263, 53) less the half box.
    EXPECT_EQ(LabelTopLeft(quarter, kWidth, kHeight, 20, 10), (TPiePoint{253, 48}));
}

} // namespace
