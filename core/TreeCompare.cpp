// CompareFolder; see TreeCompare.h.
#include "TreeCompare.h"

#include "TreeWalk.h"

#include <algorithm>
#include <memory_resource>
#include <numeric>
#include <string_view>
#include <unordered_map>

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
    std::vector<TChange> byName; // in the order met, each name once
    byName.reserve((Now ? Now->Count() : 0) + (Then ? Then->Count() : 0));
    // Where each name is in byName, its nodes from one buffer, let go together: a folder may
    // hold 100,000 entries.
    std::pmr::monotonic_buffer_resource nodes;
    std::pmr::unordered_map<std::string_view, uint32_t> where(byName.capacity(), &nodes);
    const auto entries = [](const TFolderList* list, auto&& take) {
        if (!list) return;
        for (size_t i = 0; i < list->Count(); ++i)
            if (list->Strings(i) != "..") take(list->Strings(i), *list->Objects(i));
    };
    const auto changeOf = [&](std::string_view name) -> TChange& {
        const auto [at, added] = where.try_emplace(name, uint32_t(byName.size()));
        if (added) byName.emplace_back().Name = name;
        return byName[at->second];
    };
    entries(Now, [&](std::string_view name, const TFolderData& data) {
        TChange& change = changeOf(name);
        change.Size = data.Size();
        change.Files = data.FileCount();
        change.Gone = false;
        change.Now = data.ChildList();
        change.Entry = &data;
    });
    entries(Then, [&](std::string_view name, const TFolderData& data) {
        TChange& change = changeOf(name);
        change.Previous = data.Size();
        change.Then = data.ChildList();
    });
    for (TChange& change : byName)
        change.Incomplete =
            (change.Now && !IsComplete(*change.Now)) || (change.Then && !IsComplete(*change.Then));
    // An incomplete entry's difference is no growth: those come last, largest first; names
    // settle ties, compared only then. Indexes are sorted, and each change moved once.
    std::vector<uint32_t> order(byName.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) {
        const TChange& a = byName[i];
        const TChange& b = byName[j];
        if (a.Incomplete != b.Incomplete) return b.Incomplete;
        const double x = a.Incomplete ? a.Size : a.Growth();
        const double y = b.Incomplete ? b.Size : b.Growth();
        if (x != y) return x > y;
        return a.Name < b.Name;
    });
    std::vector<TChange> changes;
    changes.reserve(order.size());
    for (const uint32_t i : order)
        changes.push_back(std::move(byName[i]));
    return changes;
}
