// Collecting a recursive listing; see TreeListing.h.
#include "TreeListing.h"

TTreeListing::TTreeListing(std::string StartPath) : StartPath(std::move(StartPath)) {}

TFolderLister::TTreeEvents TTreeListing::Events()
{
    return {[this](const std::string& below) {
                const bool first = Sections.empty();
                if (Broken || first != below.empty() ||
                    !Sections.try_emplace(StartPath + below).second) {
                    Broken = true;
                    return;
                }
                Last = StartPath + below;
                Current = &Sections[Last].Entries;
            },
            [this](const TEntry& entry) {
                if (!Current)
                    Broken = true;
                else if (!Broken)
                    Current->Add(entry);
            },
            [this] {
                if (Current) ++Current->UnreadLines;
            }};
}

std::optional<TTreeListing::TSections> TTreeListing::Finish()
{
    if (Broken || Sections.empty()) return std::nullopt;
    for (auto& [path, section] : Sections)
        section.Entries.Sort();
    return std::move(Sections);
}
