// orvanta-scan's output formats; see ScanReport.h.
#include "ScanReport.h"

#include "NameText.h"
#include "ReadErrors.h"
#include "SliceOrder.h"
#include "TextRules.h"

#include <cstdio>
#include <vector>

namespace {

// Quotes and escapes a name after NameToUtf8 has converted it. Bytes from 0x20 up, multi-byte
// UTF-8 included, pass through unchanged apart from the quote and the backslash.
std::string JsonString(std::string_view bytes)
{
    const std::string text = NameToUtf8(bytes);
    std::string out = "\"";
    // Unsigned matters: as a signed char, a UTF-8 byte above 0x7F would be negative and pass the
    // test for control characters below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Sizes are doubles, which a stream would by default round to six digits, 1234567 becoming
// 1.23457e+06; "%.0f" writes 1234567.
std::string JsonNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Leaves the object open, so that the caller can add members; the caller must also close it.
void WriteJsonFolder(std::ostream& out, const TFolderList& list)
{
    out << "{\"path\": " << JsonString(list.Path()) << ", \"total\": " << JsonNumber(list.Total)
        << ", \"files\": " << list.FileCount << ", \"folders\": " << list.FolderCount;
}

// Each member brings its own leading comma, so this must follow a member already written in an
// open object.
void WriteJsonReadError(std::ostream& out, const TFolderList& folder)
{
    const TReadError* error = folder.ReadError();
    if (!error) return;
    if (!error->Error.empty()) out << ", \"error\": " << JsonString(error->Error);
    if (error->UnreadLines) out << ", \"unread_lines\": " << error->UnreadLines;
}

// Written level by level without recursion: a tree is as deep as the server makes it.
void WriteJsonTree(std::ostream& out, const TFolderList& root)
{
    // A folder whose entries are being written: Next is where to resume once a subfolder is done,
    // First whether the next entry goes without a comma.
    struct TLevel {
        const TFolderList* List;
        size_t Next = 0;
        bool First = true;
    };
    std::vector<TLevel> levels;
    WriteJsonFolder(out, root);
    out << ", \"unreadable\": " << CollectReadErrors(root).Unreadable.size();
    if (root.Partial) out << ", \"partial\": true";
    WriteJsonReadError(out, root);
    out << ", \"entries\": [";
    levels.push_back({&root});
    while (!levels.empty()) {
        TLevel& level = levels.back();
        const TFolderList& list = *level.List;
        if (level.Next == list.Count()) {
            levels.pop_back();
            // The root closes its array and its object; a subfolder also closes the entry that
            // holds its "list".
            out << (levels.empty() ? "]}" : "]}}");
            continue;
        }
        // Advanced before any descent, so that the walk resumes at the following entry.
        const size_t i = level.Next++;
        if (list.Strings(i) == "..") continue;
        const TFolderData& data = *list.Objects(i);
        out << (level.First ? "" : ", ") << "{\"name\": " << JsonString(list.Strings(i))
            << ", \"size\": " << JsonNumber(data.Size) << ", \"files\": " << data.FileCount;
        level.First = false;
        if (!data.ChildList) {
            out << "}";
            continue;
        }
        WriteJsonReadError(out, *data.ChildList);
        out << ", \"list\": ";
        WriteJsonFolder(out, *data.ChildList);
        out << ", \"entries\": [";
        // This may move the vector's storage, so `level` must not be used after it.
        levels.push_back({data.ChildList.get()});
    }
}

} // namespace

void PrintSummary(std::ostream& out, const TFolderList& list)
{
    // Kept in the list's own order, so an index from SliceSortOrder fits both: sizes 5, 20, 10
    // give 1, 2, 0.
    std::vector<double> sizes;
    for (size_t i = 0; i < list.Count(); ++i)
        sizes.push_back(list.Objects(i)->Size);
    for (size_t i : SliceSortOrder(sizes))
        out << FormatValueText(sizes[i], 0) << "   " << NameToUtf8(list.Strings(i)) << "\n";
    out << "Total: " << JsonNumber(list.Total) << " bytes, " << list.FileCount << " files, "
        << list.FolderCount << " folders\n";
}

void PrintJson(std::ostream& out, const TFolderList& list)
{
    WriteJsonTree(out, list);
    out << "\n";
}

void PrintReadErrors(std::ostream& out, const TReadErrors& errors)
{
    const auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (!errors.Unreadable.empty()) {
        out << count(errors.Unreadable.size(), "folder", "folders") << " could not be read:\n";
        // Every folder listed here must have a ReadError(), as it is dereferenced untested.
        for (const TFolderList* list : errors.Unreadable)
            out << "  " << NameToUtf8(list->Path()) << ": " << list->ReadError()->Error << "\n";
    }
    for (const TFolderList* list : errors.WithUnreadLines)
        out << count(list->ReadError()->UnreadLines, "listing line", "listing lines")
            << " could not be read in " << NameToUtf8(list->Path()) << "\n";
}
