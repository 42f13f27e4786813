// Listing lines as a hostile server may send them: the parser of one folder's listing, and the
// reader of a whole-tree answer that cuts it into folders and parses each.
#include "FuzzCheck.h"

#include "FtpListingParser.h"
#include "NameOrder.h"
#include "NameText.h"
#include "PendingList.h"
#include "TreeListing.h"

#include <QCollator>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Cut as the listing splitter cuts: at LF, a CR before it dropped.
std::vector<std::string> LinesOf(std::string_view input)
{
    std::vector<std::string> lines;
    while (!input.empty()) {
        const size_t lf = input.find('\n');
        std::string_view line = input.substr(0, lf);
        input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

bool ComesFromALine(std::string_view name, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// Every line gives at most one entry, or counts as unreadable; every name is part of a line,
// and the entries come back in the order the window shows them.
void ParseOneFolder(const std::vector<std::string>& lines)
{
    SetNameOrder(&SortNamesForPeople);
    TPendingList pending;
    TListingEntries parsed([&](const TEntry& entry) { pending.Add(entry); });
    for (const std::string& line : lines)
        parsed.Line(line);
    FUZZ_CHECK(pending.Count() + parsed.Unreadable <= lines.size());

    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const size_t count = pending.Count();
    QString previous;
    for (size_t i = 0; i < count; ++i) {
        FUZZ_CHECK(!pending.Empty());
        const TPendingList::TItem item = pending.TakeFirst();
        FUZZ_CHECK(!item.Name.empty());
        FUZZ_CHECK(item.Size >= 0);
        FUZZ_CHECK(item.Kind != TEntryKind::Folder || item.Size == 0);
        FUZZ_CHECK(ComesFromALine(item.Name, lines));
        const QString shown = NameToDisplay(item.Name);
        FUZZ_CHECK(i == 0 || collator.compare(previous, shown) <= 0);
        previous = shown;
    }
    FUZZ_CHECK(pending.Empty());
}

// The same lines as a "LIST -R" answer: what the reader keeps lies below the start folder,
// and no section holds more entries than there were lines.
void ReadRecursive(const std::vector<std::string>& lines, const std::string& startPath)
{
    TTreeListing tree(startPath);
    TRecursiveListingReader reader(startPath, tree.Events());
    for (const std::string& line : lines)
        reader.Line(line);
    const auto sections = tree.Finish();
    if (!reader.Finish() || !sections) return;
    FUZZ_CHECK(!sections->empty());
    size_t entries = 0;
    for (const auto& [path, section] : *sections) {
        FUZZ_CHECK(path.starts_with(startPath));
        FUZZ_CHECK(path.ends_with('/'));
        entries += section.Entries.Count();
    }
    FUZZ_CHECK(entries <= lines.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines =
        LinesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    ParseOneFolder(lines);
    ReadRecursive(lines, "/");
    ReadRecursive(lines, "/pub/");
    ReadRecursive(lines, "pub/");
    return 0;
}
