// The sources of a folder's entries; see FolderSource.h.
#include "FolderSource.h"

namespace {

// The record of a folder whose listing starts, with the counts of the tree read so far.
void Report(const TProgressEvent& OnProgress, const TFolderList& Root, std::string Folder)
{
    if (OnProgress) OnProgress({std::move(Folder), Root.FileCount, Root.FolderCount, Root.Total});
}

} // namespace

TSequentialSource::TSequentialSource(TFolderLister& Lister, const TFolderList& Root,
                                     const TProgressEvent& OnProgress)
    : Lister(Lister), Root(Root), OnProgress(OnProgress)
{
}

bool TSequentialSource::Fill(TFolderList& List, TPendingList& Into)
{
    const std::string path = List.Path();
    Report(OnProgress, Root, path);
    ListInto(Lister, path, Into);
    return true;
}

TPoolSource::TPoolSource(TListingPool& Pool, const TFolderList& Root, const TScanOptions& Options)
    : Pool(Pool), Root(Root), OnProgress(Options.OnProgress), OnNotice(Options.OnNotice)
{
}

bool TPoolSource::Fill(TFolderList& List, TPendingList& Into)
{
    return Pool.Take(List.Path(), Into, Events());
}

void TPoolSource::Flush() { Pool.Flush(Events()); }

TListingPool::TEvents TPoolSource::Events() const
{
    return {[this](const std::string& folder) { Report(OnProgress, Root, folder); }, OnNotice};
}
