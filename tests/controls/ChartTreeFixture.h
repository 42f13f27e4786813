// Small trees for the chart tests, written as nested entries and built by the chart tree's
// own builder.
#pragma once

#include "ChartTree.h"

#include <string>
#include <vector>

struct TTestEntry {
    std::string Name;
    double Value = 0;
    std::vector<TTestEntry> Children; // a folder's; its Value is then their sum
    bool Folder = false;
};

inline TTestEntry File(std::string Name, double Value)
{
    return {std::move(Name), Value, {}, false};
}

inline TTestEntry Folder(std::string Name, std::vector<TTestEntry> Children)
{
    double total = 0;
    for (const TTestEntry& child : Children)
        total += child.Value;
    return {std::move(Name), total, std::move(Children), true};
}

inline TChartTree TreeOf(const TTestEntry& Root, TChartLimits Limits = {})
{
    return TChartTreeBuilder(Limits).Build(
        Root.Value, Root.Name, &Root, [](const void* Object, auto&& Add) {
            for (const TTestEntry& child : static_cast<const TTestEntry*>(Object)->Children)
                Add(child.Value, child.Name, &child, child.Folder);
        });
}
