// The S3 lister: a bucket's keys as folders. A folder alone is listed with the "/" delimiter;
// the whole tree below a folder by one request stream per top-level prefix, without a
// delimiter, many at once on kept-alive connections, so that a large bucket's pages are not
// asked for one after the other.
#pragma once

#include "FolderLister.h"
#include "S3Config.h"
#include "S3KeyTree.h"
#include "S3Request.h"
#include "ScanTimeouts.h"

#include <atomic>
#include <memory>
#include <string>

class TS3Lister : public TFolderLister {
public:
    // Stop, when given, cuts every transfer short.
    TS3Lister(TS3Config Config, TScanTimeouts Timeouts, const std::atomic<bool>* Stop);

    // A prefix the keys may not list is the result's refusal; an answer that cannot be read
    // ends the listing there, the entries read kept, as a listing cut short. Throws ES3Error
    // (ECertificateError) for what ends the scan.
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override;
    // A prefix whose stream was refused or could not be read is left out of the answer, so
    // that it is listed folder by folder.
    TListResult ListRecursive(const std::string& Folder, const TTreeEvents& Events) override;
    bool HasLoggedIn() const override { return Answered; }

private:
    // Every page of Prefix's own keys and prefixes into Tree.
    TListResult ListDelimited(const std::string& Prefix, TS3KeyTree& Tree);

    const TS3Config Config;
    const TScanTimeouts Timeouts;
    const std::atomic<bool>* const Stop;
    TS3Request Single; // for List: its connection stays open from folder to folder
    bool Answered = false;
    // The folder List gave last: the recursive listing of it starts from it, a request fewer.
    std::string LastFolder;
    std::unique_ptr<TS3KeyTree> LastTree;
};

// Makes S3 listers of Login's bucket, configured as S3ConfigFor finds it; Stop must outlive
// them. Throws ES3Error for an endpoint that does not read.
TListerFactory S3ListerFactory(const TLogin& Login, TScanTimeouts Timeouts,
                               const std::atomic<bool>& Stop);
