// The chart's quicksort, descending by value; see SliceOrder.h.
#include "SliceOrder.h"

#include <numeric>
#include <utility>

namespace {

// Sorts Values[Lo..Hi] largest first, moving Order along with it. The order of equal values
// is part of what users see (list order and slice colours), so the steps stay exactly these.
void SortRange(std::vector<double>& Values, std::vector<size_t>& Order, ptrdiff_t Lo, ptrdiff_t Hi)
{
    ptrdiff_t i = Lo;
    ptrdiff_t j = Hi;
    const double pivot = Values[static_cast<size_t>((Lo + Hi) / 2)];
    do {
        while (Values[static_cast<size_t>(i)] > pivot)
            ++i;
        while (Values[static_cast<size_t>(j)] < pivot)
            --j;
        if (i <= j) {
            std::swap(Values[static_cast<size_t>(i)], Values[static_cast<size_t>(j)]);
            std::swap(Order[static_cast<size_t>(i)], Order[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (Lo < j) SortRange(Values, Order, Lo, j);
    if (i < Hi) SortRange(Values, Order, i, Hi);
}

} // namespace

std::vector<size_t> SliceSortOrder(const std::vector<double>& Values)
{
    std::vector<size_t> order(Values.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (Values.size() > 1) {
        std::vector<double> sorted = Values;
        SortRange(sorted, order, 0, static_cast<ptrdiff_t>(Values.size()) - 1);
    }
    return order;
}
