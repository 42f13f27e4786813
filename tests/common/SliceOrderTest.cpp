// The shared slice order: largest first, equal values where the chart's quicksort puts them.
#include "SliceOrder.h"

#include <gtest/gtest.h>

namespace {

// Checks SliceSortOrder, which returns the indices of the values in display order, not the values
// themselves. The table fixes exact results: {5, 20, 0, 20} gives {3, 1, 0, 2}, so the later of
// the two 20s comes first. The last test checks a longer input by its properties alone.
struct TOrderCase {
    const char* Name;
    std::vector<double> Values;
    std::vector<size_t> Expected;
};

class SliceOrderTest : public testing::TestWithParam<TOrderCase> {};

TEST_P(SliceOrderTest, GivesDisplayOrder)
{
    EXPECT_EQ(SliceSortOrder(GetParam().Values), GetParam().Expected);
}

// The equal-value cases pin the exact procedure: a stable sort or std::sort would differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliceOrderTest,
    testing::Values(TOrderCase{"Empty", {}, {}}, TOrderCase{"One", {7}, {0}},
                    TOrderCase{"TiesAmongOthers", {5, 20, 0, 20}, {3, 1, 0, 2}},
                    TOrderCase{"ThreeEqualReverse", {4, 4, 4}, {2, 1, 0}},
                    TOrderCase{"FourEqual", {4, 4, 4, 4}, {2, 3, 0, 1}},
                    TOrderCase{"Ascending", {1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}},
                    TOrderCase{"AlreadyDescending", {9, 5, 1}, {0, 1, 2}},
                    TOrderCase{"Fractions", {0.5, 1024.0, 0.25, 2.1}, {1, 3, 0, 2}}),
    [](const testing::TestParamInfo<TOrderCase>& info) { return info.param.Name; });

TEST(SliceOrder, EveryIndexOnceAndValuesNonIncreasing)
{
    std::vector<double> values;
    // 7919 leaves 1 when divided by 37, so the values run 0 to 36 over and over and each occurs at
    // least five times.
    for (int i = 0; i < 200; ++i)
        values.push_back((i * 7919) % 37);
    const std::vector<size_t> order = SliceSortOrder(values);
    ASSERT_EQ(order.size(), values.size());
    std::vector<bool> seen(values.size());
    for (size_t k = 0; k < order.size(); ++k) {
        // With the sizes equal, no index seen twice means that none is missing.
        ASSERT_FALSE(seen[order[k]]);
        seen[order[k]] = true;
        if (k > 0) {
            EXPECT_GE(values[order[k - 1]], values[order[k]]);
        }
    }
}

} // namespace
