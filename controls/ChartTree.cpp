// The chart tree's builder; see ChartTree.h.
#include "ChartTree.h"

#include <algorithm>

// Sorts one folder's kept children, appends them to the tree as one run and records that run in
// the folder. Build must have filled Small for this same folder. Labels are moved out of Children,
// which Build clears before its next use.
void TChartTreeBuilder::AddChildren(TChartTree& Tree, uint32_t Parent, TChildren& Children)
{
    std::stable_sort(Children.begin(), Children.end(),
                     [](const TChild& a, const TChild& b) { return a.Value > b.Value; });
    const auto first = static_cast<uint32_t>(Tree.Nodes.size());
    const TChartNode& parent = Tree.Nodes[Parent];
    const auto depth = static_cast<uint16_t>(parent.Depth + 1);
    // Copied now, as appending can reallocate Nodes and leave the reference above dangling; the
    // folder is looked up again at the end.
    const uint16_t parentGroup = parent.Group;
    uint16_t group = 0;
    for (TChild& child : Children) {
        TChartNode node{child.Value, std::move(child.Label), child.Object, Parent};
        node.Depth = depth;
        node.Group = depth == 1 ? group++ : parentGroup;
        node.IsFolder = child.IsFolder;
        Tree.Nodes.push_back(std::move(node));
    }
    if (Small.Count > 0 && Small.Value > 0) {
        TChartNode other{Small.Value, {}, nullptr, Parent};
        other.OtherCount = Small.Count;
        other.Depth = depth;
        other.Group = depth == 1 ? group : parentGroup;
        Tree.Nodes.push_back(std::move(other));
    }
    TChartNode& owner = Tree.Nodes[Parent];
    owner.FirstChild = first;
    owner.ChildCount = static_cast<uint32_t>(Tree.Nodes.size()) - first;
}
