// What an SSH server sends an SFTP scan: the bodies of SFTP replies, and the answer of the one
// "find" command that lists a whole tree. Neither may crash the reader or hand on more than
// it was sent, and find's answer comes out as folders before their entries; an answer that
// names a folder twice is not taken for the tree.
#include "FuzzCheck.h"

#include "SftpFindListing.h"
#include "SftpPackets.h"
#include "TreeListing.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

void ReadReplyBodies(std::string_view body)
{
    if (const auto names = ReadNames(body)) {
        size_t bytes = 0;
        for (const TSftpEntry& entry : *names)
            bytes += entry.Name.size();
        FUZZ_CHECK(bytes <= body.size());
    }
    if (const auto status = ReadStatus(body)) FUZZ_CHECK(status->Message.size() <= body.size());
    if (const auto handle = ReadHandle(body)) FUZZ_CHECK(handle->size() <= body.size());
}

void ReadFindAnswer(std::string_view output)
{
    std::set<std::string> folders;
    bool named = false, twice = false;
    TTreeListing tree("/start/");
    const TFolderLister::TTreeEvents collect = tree.Events();
    TFindListingReader reader({[&](const std::string& below) {
                                   FUZZ_CHECK(below.empty() || below.back() == '/');
                                   twice = !folders.insert(below).second || twice;
                                   named = true;
                                   collect.OnFolder(below);
                               },
                               [&](const TEntry& entry) {
                                   FUZZ_CHECK(named);
                                   FUZZ_CHECK(!entry.Name.empty());
                                   FUZZ_CHECK(entry.Size >= 0);
                                   FUZZ_CHECK(entry.Kind != TEntryKind::Folder || entry.Size == 0);
                                   FUZZ_CHECK(entry.Name.size() <= output.size() * 2 + 4);
                                   collect.OnEntry(entry);
                               },
                               {}});
    // Fed in two pieces: find's output arrives as the channel gives it.
    reader.Feed(output.substr(0, output.size() / 2));
    reader.Feed(output.substr(output.size() / 2));
    reader.Finish();
    FUZZ_CHECK(folders.count(""));
    if (twice) FUZZ_CHECK(!tree.Finish());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ReadReplyBodies(input);
    ReadFindAnswer(input);
    return 0;
}
