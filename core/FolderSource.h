// The seam between the walk that builds the tree and wherever the folders' entries come from:
// one call per folder, in the order the walk reaches them.
#pragma once

#include "FolderLister.h"
#include "FolderTree.h"
#include "ListingPool.h"
#include "PendingList.h"

#include <string>

class TFolderSource {
public:
    virtual ~TFolderSource() = default;
    // Announces List's folder and fills Into with its entries; false when the folder was never
    // listed (a stopped scan).
    virtual bool Fill(TFolderList& List, TPendingList& Into) = 0;
    // Whether Stop ends every folder after the entry in progress.
    virtual bool StopEndsFolders() const = 0;
};

// One folder at a time, listed as the walk reaches it.
class TSequentialSource : public TFolderSource {
public:
    TSequentialSource(TFolderLister& Lister, const TScanCounters& Counters,
                      const TProgressEvent& OnProgress);
    bool Fill(TFolderList& List, TPendingList& Into) override;
    bool StopEndsFolders() const override { return true; }

private:
    TFolderLister& Lister;
    const TScanCounters& Counters;
    const TProgressEvent& OnProgress;
};

// Listings made ahead of the walk by a pool of listers.
class TPoolSource : public TFolderSource {
public:
    TPoolSource(TListingPool& Pool, const TScanCounters& Counters, const TScanOptions& Options);
    bool Fill(TFolderList& List, TPendingList& Into) override;
    bool StopEndsFolders() const override { return false; }
    // Passes on the pool's events not yet passed on.
    void Flush();

private:
    TListingPool::TEvents Events() const;
    TListingPool& Pool;
    const TScanCounters& Counters;
    const TProgressEvent& OnProgress;
    const TListingPool::TTextEvent& OnNotice;
};
