// The one thing the scan asks of a site: the raw listing lines of a folder. An FTP client is
// one lister; a client of another protocol, or a tree held in memory, plugs in beside it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What became of a folder's listing.
struct TListResult {
    // The site's answer when it refused the folder, its listing or the listing's connection
    // (a refusal that says the folder is empty is an empty listing instead); else empty.
    std::string Refusal;
    bool Listed() const { return Refusal.empty(); }
};

class TFolderLister {
public:
    using TLineEvent = std::function<void(std::string_view Line)>;

    virtual ~TFolderLister() = default;
    // Hands each line of Folder's listing to OnLine, without its line end. A folder the site
    // refused to show is not an error: the result says so. Throws for every failure that ends
    // the scan, and passes on what OnLine throws.
    virtual TListResult List(const std::string& Folder, const TLineEvent& OnLine) = 0;
    // As List, but for the whole tree below Folder in one answer, in the form of "ls -R".
    virtual TListResult ListRecursive(const std::string& Folder, const TLineEvent& OnLine) = 0;
    // True once a login has succeeded: a lister that was never let in is not a connection.
    virtual bool HasLoggedIn() const = 0;
};

// Makes one more lister for a scan: each is used by one thread at a time.
using TListerFactory = std::function<std::unique_ptr<TFolderLister>()>;
