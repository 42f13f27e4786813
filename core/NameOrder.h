// The order of a folder's entries: by name, case ignored, as the user's language sorts names.
// The language's rules are the front end's to give, since the engine knows no locale; until it
// gives them, names go in byte order with the case of ASCII letters ignored.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Puts Order (the indexes of Names) in ascending order of the names they index, keeping the
// order of names that compare equal.
using TNameOrder = void (*)(const std::vector<std::string_view>& Names, std::vector<size_t>& Order);

// Called once as the program starts, before any scan: every thread sorts by it.
void SetNameOrder(TNameOrder Order);
void SortByName(const std::vector<std::string_view>& Names, std::vector<size_t>& Order);
