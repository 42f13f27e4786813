// What an S3 service sends a scan: the XML of a ListObjectsV2 page, or an error in its place.
// It may not crash the reader, and where the bytes are cut as they arrive never changes what
// is read; the keys read make folders each named once, with names that are never empty.
#include "FuzzCheck.h"

#include "S3KeyTree.h"
#include "S3PageReader.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

bool Read(const char* Bytes, size_t Size, size_t Cut, TS3Page& Page)
{
    TS3PageReader reader;
    if (reader.Feed(Bytes, Cut) && reader.Feed(Bytes + Cut, Size - Cut)) return reader.Finish(Page);
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0) return 0;
    const size_t cut = Data[0] % Size;
    const char* bytes = reinterpret_cast<const char*>(Data + 1);
    TS3Page whole, pieces;
    const bool read = Read(bytes, Size - 1, 0, whole);
    FUZZ_CHECK(read == Read(bytes, Size - 1, cut > Size - 1 ? 0 : cut, pieces));
    if (!read) return 0;
    FUZZ_CHECK(whole.Objects.size() == pieces.Objects.size());
    FUZZ_CHECK(whole.NextToken == pieces.NextToken);

    TS3KeyTree tree;
    tree.AddPage(whole, "");
    std::set<std::string> folders;
    tree.Emit("top/", {[&](const std::string& below) {
                           FUZZ_CHECK(below.back() == '/');
                           FUZZ_CHECK(folders.insert(below).second);
                       },
                       [&](const TEntry& entry) {
                           FUZZ_CHECK(!entry.Name.empty());
                           FUZZ_CHECK(entry.Name.find('/') == std::string_view::npos);
                       },
                       [] {}});
    return 0;
}
