// The order of a folder's entries; see NameOrder.h.
#include "NameOrder.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace {

void CaseBlindBytes(const std::vector<std::string_view>& Names, std::vector<size_t>& Order)
{
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    std::stable_sort(Order.begin(), Order.end(), [&](size_t a, size_t b) {
        return std::lexicographical_compare(Names[a].begin(), Names[a].end(), Names[b].begin(),
                                            Names[b].end(),
                                            [&](char x, char y) { return lower(x) < lower(y); });
    });
}

std::atomic<TNameOrder> Current{&CaseBlindBytes};

} // namespace

void SetNameOrder(TNameOrder Order) { Current.store(Order ? Order : &CaseBlindBytes); }

void SortByName(const std::vector<std::string_view>& Names, std::vector<size_t>& Order)
{
    Current.load()(Names, Order);
}
