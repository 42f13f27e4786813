// The sources of a folder's entries; see FolderSource.h.
#include "FolderSource.h"

// Supplies the walk with one folder's entries, either by listing the folder on the spot or by
// taking its listing from the pool. Both sources hold references, so the lister or pool and the
// root list must outlive them.
TSequentialSource::TSequentialSource(TFolderLister& Lister,
                                     const TFolderList::TProgressEvent& OnProgress)
    : Lister(Lister), OnProgress(OnProgress)
{
}

bool TSequentialSource::Fill(TFolderList& List, TPendingList& Into)
{
    const std::string path = List.Path();
    if (OnProgress) OnProgress(List, "Scanning " + path + "...");
    Search.ListInto(Lister, path, Into);
    return true;
}

TPoolSource::TPoolSource(TListingPool& Pool, TFolderList& Root, TListingPool::TTextEvent OnNotice)
    : Pool(Pool), Root(Root), OnProgress(Root.OnProgress), OnNotice(std::move(OnNotice))
{
}

bool TPoolSource::Fill(TFolderList& List, TPendingList& Into)
{
    return Pool.Take(List.Path(), Into, Events(List));
}

// Leftover events belong to no folder being filled, so their progress is reported against the
// root.
void TPoolSource::Flush() { Pool.Flush(Events(Root)); }

TListingPool::TEvents TPoolSource::Events(TFolderList& List)
{
    return {[this, &List](const std::string& text) {
                if (OnProgress) OnProgress(List, text);
            },
            OnNotice};
}
