// The walk over a scanned tree; see TreeWalk.h.
#include "TreeWalk.h"

#include <utility>
#include <vector>

// Walks a tree depth first with its own stack of levels in place of recursion, so depth costs heap
// memory, not call stack. OnEntry must be set, while OnLeave may be empty.
void WalkTree(const TFolderList& Root, const TTreeVisitor& Visitor)
{
    struct TLevel {
        const TFolderList* List;
        size_t Next = 0;
        bool First = true;
    };
    std::vector<TLevel> levels{{&Root}};
    while (!levels.empty()) {
        TLevel& level = levels.back();
        const TFolderList& list = *level.List;
        if (level.Next == list.Count()) {
            const size_t depth = levels.size() - 1;
            levels.pop_back();
            if (Visitor.OnLeave) Visitor.OnLeave(list, depth);
            continue;
        }
        // Moved on before a child is pushed: the push may reallocate the stack and leave level
        // dangling, and the list must resume after this entry.
        const size_t i = level.Next++;
        if (list.Strings(i) == "..") continue;
        const bool first = std::exchange(level.First, false);
        const bool enter = Visitor.OnEntry({list, i, levels.size() - 1, first});
        if (const TFolderList* child = list.Objects(i)->ChildList(); child && enter)
            levels.push_back({child});
    }
}
