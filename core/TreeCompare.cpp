// CompareFolder; see TreeCompare.h.
#include "TreeCompare.h"

#include "TreeWalk.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>

bool IsComplete(const TFolderList& Folder)
{
    bool complete = !Folder.ReadError() && !Folder.Partial;
    WalkTree(Folder, {[&complete](const TTreeVisit& visit) {
                          if (const TFolderList* child = visit.Data().ChildList())
                              complete = complete && !child->ReadError() && !child->Partial;
                          return complete; // nothing below an incomplete folder can mend it
                      },
                      {}});
    return complete;
}

std::vector<TChange> CompareFolder(const TFolderList* Now, const TFolderList* Then)
{
    std::map<std::string_view, TChange> byName;
    const auto entries = [](const TFolderList* list, auto&& take) {
        if (!list) return;
        for (size_t i = 0; i < list->Count(); ++i)
            if (list->Strings(i) != "..") take(list->Strings(i), *list->Objects(i));
    };
    entries(Now, [&](std::string_view name, const TFolderData& data) {
        TChange& change = byName[name];
        change.Name = std::string(name);
        change.Size = data.Size();
        change.Files = data.FileCount();
        change.Gone = false;
        change.Now = data.ChildList();
        change.Entry = &data;
    });
    entries(Then, [&](std::string_view name, const TFolderData& data) {
        TChange& change = byName[name];
        change.Name = std::string(name);
        change.Previous = data.Size();
        change.Then = data.ChildList();
    });
    std::vector<TChange> byNameOrder;
    byNameOrder.reserve(byName.size());
    for (auto& [name, change] : byName) {
        change.Incomplete =
            (change.Now && !IsComplete(*change.Now)) || (change.Then && !IsComplete(*change.Then));
        byNameOrder.push_back(std::move(change));
    }
    // An incomplete entry's difference is no growth: those come last, largest first. Their
    // indexes are sorted, and each change moved once, for a change is a large thing to move.
    std::vector<uint32_t> order(byNameOrder.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) {
        const TChange& a = byNameOrder[i];
        const TChange& b = byNameOrder[j];
        if (a.Incomplete != b.Incomplete) return b.Incomplete;
        if (a.Incomplete) return a.Size > b.Size;
        return a.Growth() > b.Growth();
    });
    std::vector<TChange> changes;
    changes.reserve(order.size());
    for (const uint32_t i : order)
        changes.push_back(std::move(byNameOrder[i]));
    return changes;
}
