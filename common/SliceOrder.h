// The order in which the pie chart and the command-line report list their slices: largest
// first, equal values left exactly where the chart's quicksort leaves them.
#pragma once

#include <cstddef>
#include <vector>

// Returns the indexes of Values in display order. The sort is the chart's own quicksort
// (middle pivot, not stable), so entries of equal value come out in the same order in every
// front end. Values must not hold NaN.
std::vector<size_t> SliceSortOrder(const std::vector<double>& Values);
