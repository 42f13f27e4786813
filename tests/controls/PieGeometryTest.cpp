// Angles, the hit test, the wedges of a paint pass and where labels go, without a window.
#include "PieGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(PiePass, TheSlicesFromTheTooThinOneOnAreOneOtherWedge)
{
    TPiePass pass(kWidth, kHeight, 1000);
    EXPECT_FALSE(pass.Rest(100)) << "no rest while the pass goes on";
    ASSERT_TRUE(pass.Next(900));
    EXPECT_FALSE(pass.Next(1));
    const std::optional<TWedge> rest = pass.Rest(100);
    ASSERT_TRUE(rest);
    EXPECT_DOUBLE_EQ(rest->StartAngle, 2 * kPi * 0.9);
    EXPECT_DOUBLE_EQ(rest->EndAngle, 2 * kPi);
    EXPECT_FALSE(pass.Rest(1)) << "a rest too thin to draw is not drawn either";
    // 100,000 equal entries: every one too thin, so the whole pie is the other wedge.
    TPiePass many(kWidth, kHeight, 100000);
    EXPECT_FALSE(many.Next(1));
    ASSERT_TRUE(many.Rest(100000));
    EXPECT_DOUBLE_EQ(many.Rest(100000)->PaintedSpan(many.Centre()), 2 * kPi);
}

TEST(DrawnSliceCount, CountsUpToTheFirstSliceTooThinToDraw)
{
    EXPECT_EQ(DrawnSliceCount({3, 1}, 4), 2u);
    EXPECT_EQ(DrawnSliceCount({900, 0, 1, 99}, 1000), 2u) << "a slice of 0 does not end it";
    EXPECT_EQ(DrawnSliceCount(std::vector<double>(1000, 1), 1000), 0u);
    EXPECT_EQ(DrawnSliceCount({}, 0), 0u);
}

TEST(LabelBox, QuarterGoesOutUntilItsCornerMeetsTheInsetCircle)
{
    TPiePass pass(kWidth, kHeight, 4);
    // Middle pi/4; the corner (271, 50) of the 20 x 10 box lies 153.5 out: the radius 156
    // less the inset, give or take the rounding to whole pixels.
    EXPECT_EQ(LabelBox(*pass.Next(1), kWidth, kHeight, 20, 10), (TLabelBox{251, 50, 20, 10}));
}

// Up to half the pie a label goes as far out as it fits; a slice of more comes in towards the
// centre, so that one of most of the pie is labelled in its middle, not on the circle's edge.
TEST(LabelBox, LargeSlicesComeInTowardsTheCentre)
{
    const struct {
        double Share;
        double Distance; // of the box's centre from the pie's
    } rows[] = {{0.5, 144.7}, {0.75, 66.8}, {0.98, 5.3}, {1.0, 0}};
    for (const auto& row : rows) {
        TPiePass pass(kWidth, kHeight, 1);
        const std::optional<TLabelBox> box =
            LabelBox(*pass.Next(row.Share), kWidth, kHeight, 40, 14);
        ASSERT_TRUE(box) << row.Share;
        const double dx = box->Left + 20 - 160;
        const double dy = box->Top + 7 - 156;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), row.Distance, 1.5) << row.Share;
    }
}

TEST(LabelBox, NoneForABoxWiderThanTheCircle)
{
    TPiePass pass(kWidth, kHeight, 4);
    const TWedge quarter = *pass.Next(1);
    EXPECT_EQ(LabelRoom(kWidth, kHeight), 153);
    EXPECT_TRUE(LabelBox(quarter, kWidth, kHeight, LabelRoom(kWidth, kHeight), 14));
    EXPECT_FALSE(LabelBox(quarter, kWidth, kHeight, 310, 14));
}

TEST(LabelBox, BoxesThatOnlyTouchDoNotOverlap)
{
    const TLabelBox box{10, 10, 20, 10};
    EXPECT_TRUE(box.Overlaps({29, 19, 5, 5}));
    EXPECT_FALSE(box.Overlaps({30, 10, 5, 5}));
    EXPECT_FALSE(box.Overlaps({10, 20, 5, 5}));
    EXPECT_TRUE(box.Overlaps({0, 0, 100, 100}));
}

} // namespace
