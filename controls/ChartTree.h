// The part of a folder's subtree that a chart of several levels shows, as plain data: the
// folder shown first, then each folder's children side by side, largest first. Entries too
// small to draw are gathered into one "other" node per folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint32_t kNoNode = UINT32_MAX;

// One entry of the tree. Object is the caller's, passed through and never freed; none for an
// "other" node.
struct TChartNode {
    double Value = 0;  // in the chart's unit; a folder's is the sum of its children's
    std::string Label; // empty for an "other" node, whose label the painter writes
    const void* Object = nullptr;
    uint32_t Parent = kNoNode;
    uint32_t FirstChild = 0; // the children are Nodes[FirstChild .. FirstChild + ChildCount)
    uint32_t ChildCount = 0;
    uint32_t OtherCount = 0; // for an "other" node, the entries it stands for
    uint16_t Depth = 0;      // 0 for the folder shown
    // The child of the folder shown that this node lies in (its index among them), which
    // picks its colour by default; 0 for the folder shown itself.
    uint16_t Group = 0;
    bool IsFolder = false;

    bool IsOther() const { return OtherCount > 0; }
};

struct TChartTree {
    std::vector<TChartNode> Nodes; // Nodes[0] is the folder shown; empty for none
    bool Empty() const { return Nodes.empty() || !(Nodes[0].Value > 0); }
};

// How much of the subtree a chart asks for: entries below MinShare of the folder shown are
// gathered into their folder's "other" node, and nothing deeper than MaxDepth is taken.
struct TChartLimits {
    double MinShare = 0;
    int MaxDepth = 64;
    bool operator==(const TChartLimits&) const = default;
};

// Builds a chart tree level by level from any tree: a caller gives the children of one of
// its folders, and the builder keeps the ones large enough, sorts them largest first and
// gathers the rest. Children(Object, Add) calls Add(Value, Label, Object, IsFolder) once per
// child of the folder Object.
class TChartTreeBuilder {
public:
    explicit TChartTreeBuilder(TChartLimits Limits) : Limits(Limits) {}

    struct TChild {
        double Value;
        std::string Label;
        const void* Object;
        bool IsFolder;
    };
    // The children of one folder, given to Build by its caller.
    using TChildren = std::vector<TChild>;

    template <typename TGetChildren>
    TChartTree Build(double RootValue, std::string RootLabel, const void* RootObject,
                     TGetChildren&& Children)
    {
        TChartTree tree;
        tree.Nodes.push_back({RootValue, std::move(RootLabel), RootObject});
        tree.Nodes[0].IsFolder = true;
        const double least = RootValue * Limits.MinShare;
        TChildren children;
        // Nodes are added breadth first, so each folder's children end up side by side.
        for (uint32_t i = 0; i < tree.Nodes.size(); ++i) {
            if (!tree.Nodes[i].IsFolder || tree.Nodes[i].IsOther() ||
                tree.Nodes[i].Depth >= Limits.MaxDepth)
                continue;
            children.clear();
            Small = {};
            Children(tree.Nodes[i].Object,
                     [&](double Value, std::string_view Label, const void* Object, bool IsFolder) {
                         // Below the least size, only the count and the sum are kept.
                         if (Value < least || !(Value > 0)) {
                             Small.Value += Value;
                             ++Small.Count;
                             return;
                         }
                         children.push_back({Value, std::string(Label), Object, IsFolder});
                     });
            AddChildren(tree, i, children);
        }
        return tree;
    }

private:
    struct TGathered {
        double Value = 0;
        uint32_t Count = 0;
    };
    // Appends Children, largest first, and the "other" node of what was gathered.
    void AddChildren(TChartTree& Tree, uint32_t Parent, TChildren& Children);

    TChartLimits Limits;
    TGathered Small;
};
