// Reading the answer to "LIST -R": the start folder's listing, then one section per folder
// below it, each headed by the folder's path and a colon after a blank line.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The raw lines of each section, keyed by the folder's path relative to the start folder:
// "" for the start folder itself, "x/" and "x/y/" below it. Nothing when the answer does not
// have that layout (two sections for one folder, or a header naming a folder elsewhere).
using TRecursiveSections = std::map<std::string, std::vector<std::string>>;
std::optional<TRecursiveSections> SplitRecursiveListing(const std::vector<std::string>& Lines,
                                                        const std::string& StartPath);
