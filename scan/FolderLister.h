// The one thing the scan asks of a site: the raw listing lines of a folder. An FTP client is
// one lister; a client of another protocol, or a tree held in memory, plugs in beside it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TFolderLister {
public:
    using TLineEvent = std::function<void(std::string_view Line)>;

    virtual ~TFolderLister() = default;
    // Hands each line of Folder's listing to OnLine, without its line end. Returns false when
    // the site refused the listing (the folder then counts as empty); throws for every other
    // failure and passes on what OnLine throws.
    virtual bool List(const std::string& Folder, const TLineEvent& OnLine) = 0;
    // As List, but for the whole tree below Folder in one answer, in the form of "ls -R".
    virtual bool ListRecursive(const std::string& Folder, const TLineEvent& OnLine) = 0;
    // True once a login has succeeded: a lister that was never let in is not a connection.
    virtual bool HasLoggedIn() const = 0;
};

// Makes one more lister for a scan: each is used by one thread at a time.
using TListerFactory = std::function<std::unique_ptr<TFolderLister>()>;
