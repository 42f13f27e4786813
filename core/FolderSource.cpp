// The sources of a folder's entries; see FolderSource.h.
#include "FolderSource.h"

namespace {

// The record of a folder whose listing starts, with the counts of the tree read so far.
void Report(const TProgressEvent& OnProgress, const TScanCounters& Counters, std::string Folder)
{
    if (OnProgress) OnProgress(Counters.Read(std::move(Folder)));
}

} // namespace

TSequentialSource::TSequentialSource(TFolderLister& Lister, const TScanCounters& Counters,
                                     const TProgressEvent& OnProgress)
    : Lister(Lister), Counters(Counters), OnProgress(OnProgress)
{
}

bool TSequentialSource::Fill(TFolderList& List, TPendingList& Into)
{
    const std::string path = List.Path();
    Report(OnProgress, Counters, path);
    ListInto(Lister, path, Into);
    return true;
}

TPoolSource::TPoolSource(TListingPool& Pool, const TScanCounters& Counters,
                         const TScanOptions& Options)
    : Pool(Pool), Counters(Counters), OnProgress(Options.OnProgress), OnNotice(Options.OnNotice)
{
}

bool TPoolSource::Fill(TFolderList& List, TPendingList& Into)
{
    return Pool.Take(List.Path(), Into, Events());
}

void TPoolSource::Flush() { Pool.Flush(Events()); }

TListingPool::TEvents TPoolSource::Events() const
{
    return {[this](const std::string& folder) { Report(OnProgress, Counters, folder); }, OnNotice};
}
