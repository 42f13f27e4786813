// TComparison; see Comparison.h.
#include "Comparison.h"

// Holds one older tree and, for each folder shown, looks up its counterpart there and keeps the
// line hints of the latest summary. Start and Stop clear those hints, so Hint gives null until the
// next Follow.
void TComparison::Start(std::unique_ptr<TFolderList> Older, QString Label)
{
    OlderRoot = std::move(Older);
    OlderLabel = std::move(Label);
    Hints.clear();
}

void TComparison::Stop()
{
    OlderRoot.reset();
    OlderLabel.clear();
    Hints.clear();
}

const TFolderList* TComparison::SameFolder(const TFolderList& Shown) const
{
    return OlderRoot ? SameFolderIn(*OlderRoot, Shown) : nullptr;
}

TGrowthSummary TComparison::Follow(const TFolderList& Shown, const TSummaryOptions& Options)
{
    TGrowthSummary summary = SummarizeGrowth(Shown, SameFolder(Shown), Options);
    Hints = summary.Hints;
    return summary;
}

const std::string* TComparison::Hint(size_t Row) const
{
    return Row < Hints.size() ? &Hints[Row] : nullptr;
}
