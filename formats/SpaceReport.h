// What orvanta-scan prints of what the space is: the largest files and the space by type and
// by year of last change, as JSON root keys or as text after the folder's summary.
#pragma once

#include "FolderTree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>

struct TSpaceQuestions {
    std::optional<size_t> Largest; // the number of largest files asked for
    bool ByType = false;
    bool ByAge = false;
    bool Any() const { return Largest || ByType || ByAge; }
};

// The keys "largest", "types" and "ages" asked for, each written as ", \"key\": [...]" to go
// into the root object of the tree's JSON. With Then, an earlier scan, every row of "types"
// and "ages" also holds its "previous" size and files, and rows only Then has are written too.
void WriteJsonSpace(std::ostream& out, const TFolderList& now, const TSpaceQuestions& questions,
                    const TFolderList* then = nullptr);

// The same as text: a heading for each, then one line per row, its size first (as HumanSize
// writes it with human) and, with Then, the growth last.
void PrintSpace(std::ostream& out, const TFolderList& now, const TSpaceQuestions& questions,
                bool human, const TFolderList* then = nullptr);
