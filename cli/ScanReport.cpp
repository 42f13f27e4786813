// orvanta-scan's output formats; see ScanReport.h.
#include "ScanReport.h"

#include "NameText.h"
#include "SliceOrder.h"
#include "TextRules.h"

#include <cstdio>
#include <vector>

namespace {

std::string JsonString(std::string_view bytes)
{
    const std::string text = NameToUtf8(bytes);
    std::string out = "\"";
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

std::string JsonNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void WriteJsonList(std::ostream& out, const TFolderList& list)
{
    out << "{\"path\": " << JsonString(list.Path()) << ", \"total\": " << JsonNumber(list.Total)
        << ", \"files\": " << list.FileCount << ", \"folders\": " << list.FolderCount
        << ", \"entries\": [";
    bool first = true;
    for (size_t i = 0; i < list.Count(); ++i) {
        if (list.Strings(i) == "..") continue;
        const TFolderData& data = *list.Objects(i);
        out << (first ? "" : ", ") << "{\"name\": " << JsonString(list.Strings(i))
            << ", \"size\": " << JsonNumber(data.Size) << ", \"files\": " << data.FileCount;
        if (data.ChildList) {
            out << ", \"list\": ";
            WriteJsonList(out, *data.ChildList);
        }
        out << "}";
        first = false;
    }
    out << "]}";
}

} // namespace

void PrintSummary(std::ostream& out, const TFolderList& list)
{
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
    WriteJsonList(out, list);
    out << "\n";
}
