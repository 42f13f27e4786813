// Listing a bucket's keys as folders; see S3Lister.h.
#include "S3Lister.h"

#include "S3Error.h"
#include "S3TreeListing.h"

#include <algorithm>

namespace {

// The key prefix of one of the walk's folders: "/a/b/" is "a/b/", the top folder "".
std::string PrefixOf(const std::string& Folder)
{
    // For "" or "/" nothing but slashes is found, and min turns npos into the size, which gives
    // the empty prefix.
    std::string prefix = Folder.substr(std::min(Folder.find_first_not_of('/'), Folder.size()));
    // The closing slash keeps "a/b" from also matching the keys of "a/bc".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

} // namespace

// Single is built from this->Config because the parameter of that name has been moved from by
// then; the member Config must therefore be declared before Single.
TS3Lister::TS3Lister(TS3Config Config, TScanTimeouts Timeouts, const std::atomic<bool>* Stop)
    : Config(std::move(Config)), Timeouts(Timeouts), Stop(Stop),
      Single(this->Config, Timeouts, Stop)
{
}

// Asks page after page until one is not truncated. When a later page fails, Tree keeps what the
// earlier ones gave, and the result says why it stopped.
TListResult TS3Lister::ListDelimited(const std::string& Prefix, TS3KeyTree& Tree)
{
    TListResult result;
    Single.Begin(Prefix, true);
    for (;;) {
        TS3Answer answer = Single.Perform();
        Answered = true;
        if (answer.Outcome == TS3Answer::Refused) {
            result.Refusal = answer.Text;
            return result;
        }
        if (answer.Outcome == TS3Answer::Unreadable) {
            result.CutShort = answer.Text;
            return result;
        }
        Tree.AddPage(answer.Listed, Prefix);
        if (!answer.Listed.Truncated) return result;
        // Without a token there is no next page to ask for, so the listing is reported as cut
        // short rather than whole.
        if (answer.Listed.NextToken.empty()) {
            result.CutShort = "The listing of \"" + Prefix + "\" ended without saying where it " +
                              "goes on (no NextContinuationToken)";
            return result;
        }
        Single.Continue(answer.Listed.NextToken);
    }
}

TListResult TS3Lister::List(const std::string& Folder, const TEntryEvent& OnEntry)
{
    auto tree = std::make_unique<TS3KeyTree>();
    TListResult result = ListDelimited(PrefixOf(Folder), *tree);
    result.Unreadable = tree->ListTop(OnEntry);
    // Entries are handed on even from a partial listing, but only a complete tree is kept for
    // ListRecursive to start from.
    if (result.Listed() && result.CutShort.empty()) {
        LastFolder = Folder;
        LastTree = std::move(tree);
    }
    return result;
}

TListResult TS3Lister::ListRecursive(const std::string& Folder, const TTreeEvents& Events)
{
    const std::string prefix = PrefixOf(Folder);
    // A tree that List has just read for this same folder is taken over, which saves asking for
    // its pages again.
    std::unique_ptr<TS3KeyTree> top = LastFolder == Folder ? std::move(LastTree) : nullptr;
    LastFolder.clear();
    if (!top) {
        top = std::make_unique<TS3KeyTree>();
        const TListResult result = ListDelimited(prefix, *top);
        // Returns before any event is sent, so the caller gets no part of a tree whose top could
        // not be read whole.
        if (!result.Listed() || !result.CutShort.empty()) return result;
    }
    TS3TreeListing tree(Config, Timeouts, Stop);
    Events.OnFolder("");
    // Each folder found at the top is also queued in tree by its prefix: under "a/", the entry "b"
    // is added as "a/" and "b/".
    for (uint32_t i = top->ListTop([&](const TEntry& Entry) {
             Events.OnEntry(Entry);
             if (Entry.Kind == TEntryKind::Folder) tree.Add(prefix, std::string(Entry.Name) + "/");
         });
         i > 0; --i)
        Events.OnUnreadable();
    top.reset();
    tree.Run(Events);
    return {};
}

TListerFactory S3ListerFactory(const TLogin& Login, TScanTimeouts Timeouts,
                               const std::atomic<bool>& Stop)
{
    // The configuration is worked out once, here, so a bad endpoint throws before any lister
    // exists. Stop is captured by reference and must outlive the factory and its listers.
    const TS3Config config = S3ConfigFor(Login, ProcessEnvironment());
    return [config, Timeouts, &Stop]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TS3Lister>(config, Timeouts, &Stop);
    };
}
