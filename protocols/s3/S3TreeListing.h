// The whole tree below a prefix, from many ListObjectsV2 request streams at once on a curl
// multi handle, whose connections stay open from page to page. Each top-level prefix is a
// stream of pages without a delimiter. One whose first page shows it holds more than a page
// of keys in folders of its own is split: a delimited listing learns its next level, and
// each folder there gets a stream of its own, so that one large prefix does not leave the
// other connections idle while its pages come one after the other.
#pragma once

#include "FolderLister.h"
#include "S3Config.h"
#include "S3KeyTree.h"
#include "S3Request.h"
#include "ScanTimeouts.h"

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TS3TreeListing {
public:
    TS3TreeListing(const TS3Config& Config, TScanTimeouts Timeouts, const std::atomic<bool>* Stop);
    // Lists the folder below Prefix (a top-level prefix of the listing, "a/" for Prefix + "a/")
    // as part of the tree.
    void Add(const std::string& Prefix, const std::string& Below);
    // Lists them all and names each folder to Events once its top-level prefix is whole. A
    // prefix a stream of which was refused or could not be read is left out, for the caller
    // to list folder by folder. Throws ES3Error as TS3Request does.
    void Run(const TFolderLister::TTreeEvents& Events);

private:
    // A top-level prefix: the folders its keys make, and its streams still going.
    struct TGroup {
        std::string Prefix; // the key prefix of the folder, "top/a/"
        std::string Below;  // its path below the listed folder, "a/"
        TS3KeyTree Tree;
        int Streams = 0;
        bool Failed = false;
    };
    struct TStream {
        std::unique_ptr<TS3Request> Request;
        TGroup* Group = nullptr;
        int Depth = 1;                  // 1 for a top-level prefix, 2 for the next level
        bool Probe = false;             // the delimited listing that learns the next level
        bool First = true;              // no page in yet
        std::vector<std::string> Found; // a probe's prefixes
    };

    void Start(TGroup& Group, const std::string& Prefix, int Depth, bool Probe);
    // Takes a page in: true when the stream goes on to its next page, set up.
    bool Answered(TStream& Stream, TS3Answer Answer, const TFolderLister::TTreeEvents& Events);
    void End(TStream& Stream, const TFolderLister::TTreeEvents& Events);
    static bool SplitsWell(const TS3Page& Page, const std::string& Prefix);

    const TS3Config& Config;
    const TScanTimeouts Timeouts;
    const std::atomic<bool>* const Stop;
    std::deque<TGroup> Groups;
    std::deque<std::unique_ptr<TStream>> Streams;
    std::deque<TStream*> Waiting; // made, not yet started
};
