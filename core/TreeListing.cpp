// Collecting a recursive listing; see TreeListing.h.
#include "TreeListing.h"

TTreeListing::TTreeListing(std::string StartPath) : StartPath(std::move(StartPath)) {}

TFolderLister::TTreeEvents TTreeListing::Events()
{
    return {[this](const std::string& below) {
                // The section before is whole: sorted now, it is laid out anew in just its size
                // and gives back the room its growth kept, which over a whole site's answer
                // would add a fifth to what the answer holds.
                if (Current) Current->Sort();
                const bool first = Sections.empty();
                if (Broken || first != below.empty() ||
                    !Sections.try_emplace(StartPath + below).second) {
                    Broken = true;
                    return;
                }
                const auto section = Sections.find(StartPath + below);
                CurrentPath = &section->first;
                Current = &section->second.Entries;
            },
            [this](const TEntry& entry) {
                if (!Current) {
                    Broken = true;
                } else if (!Broken) {
                    Current->Add(entry);
                    if (Filled != *CurrentPath) Filled = *CurrentPath;
                }
            },
            [this] {
                if (Current) Current->AddUnreadLines(1);
            }};
}

std::optional<TTreeListing::TSections> TTreeListing::Finish()
{
    if (Broken || Sections.empty()) return std::nullopt;
    for (auto& [path, section] : Sections)
        section.Entries.Sort();
    return std::move(Sections);
}
