// The folder's chart tree; see FolderChartTree.h.
#include "FolderChartTree.h"

#include "NameText.h"

// Feeds one folder's subtree to the chart builder, which asks for a node's entries by its object.
// A null object stands for the folder shown, and a file, having no child list, adds nothing.
TChartTree FolderChartTree(const TFolderList& List, const TSummaryOptions& Options,
                           const TChartLimits& Limits)
{
    const double total = EntryValue(List.Total, List.FileCount, Options);
    std::string label;
    AppendShownUtf8(label, List.Path());
    std::string name;
    return TChartTreeBuilder(Limits).Build(
        total, std::move(label), nullptr, [&](const void* Object, auto&& Add) {
            const TFolderList* folder =
                Object ? static_cast<const TFolderData*>(Object)->ChildList() : &List;
            if (!folder) return;
            for (size_t i = 0; i < folder->Count(); ++i) {
                const TFolderData& data = *folder->Objects(i);
                if (folder->Strings(i) == "..") continue;
                const double value = EntryValue(data.Size(), data.FileCount(), Options);
                // Only an entry large enough to be drawn pays for its shown name.
                if (!(value >= total * Limits.MinShare) || !(value > 0)) {
                    // With a total of 1,000 and a MinShare of 0.01, an entry below 10 comes here:
                    // its value still goes to the builder, but without a name and marked as having
                    // nothing below.
                    Add(value, {}, &data, false);
                    continue;
                }
                name.clear();
                AppendShownUtf8(name, folder->Strings(i));
                Add(value, name, &data, data.ChildList() != nullptr);
            }
        });
}
