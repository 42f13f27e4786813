// Reading a recursive listing; see RecursiveListing.h.
#include "RecursiveListing.h"

#include "TextRules.h"

TRecursiveListingReader::TRecursiveListingReader(std::string StartPath)
    : StartPath(std::move(StartPath))
{
}

// A header names a folder as "./x/y", "x/y", "." or, from some servers, by its full path.
std::optional<std::string> TRecursiveListingReader::RelativeFolder(std::string Header) const
{
    if (Header == ".") return std::string();
    if (Header.rfind("./", 0) == 0) {
        Header.erase(0, 2);
    } else if (!Header.empty() && Header[0] == '/') {
        std::string start = StartPath;
        if (start.size() > 1 && start.back() == '/') start.pop_back();
        if (Header == start) return std::string();
        const std::string prefix = start == "/" ? start : start + "/";
        if (start.empty() || start[0] != '/' || Header.rfind(prefix, 0) != 0) return std::nullopt;
        Header.erase(0, prefix.size());
    }
    while (!Header.empty() && Header.back() == '/')
        Header.pop_back();
    if (Header.empty()) return std::nullopt;
    return Header + "/";
}

void TRecursiveListingReader::Line(std::string_view Line)
{
    if (Broken) return;
    if (TrimText(Line).empty()) {
        AfterBlank = true;
        return;
    }
    if (AfterBlank && Line.size() > 1 && Line.back() == ':') {
        const auto folder = RelativeFolder(std::string(Line.substr(0, Line.size() - 1)));
        const bool duplicate = folder && !folder->empty() &&
                               (*folder == Current || Sections.count(StartPath + *folder));
        if (!folder || (folder->empty() && !First) || duplicate) {
            Broken = true;
            return;
        }
        if (!First) EndSection();
        Current = *folder;
    } else {
        Search.Lines.emplace_back(Line);
    }
    AfterBlank = false;
    First = false;
}

void TRecursiveListingReader::EndSection()
{
    TSection& section = Sections[StartPath + Current];
    try {
        Search.ParseListing(section.Entries);
        section.Entries.Sort();
    } catch (...) {
        section.Error = std::current_exception();
    }
    std::vector<std::string>().swap(Search.Lines);
}

std::optional<TRecursiveListingReader::TSections> TRecursiveListingReader::Finish()
{
    if (Broken) return std::nullopt;
    EndSection();
    return std::move(Sections);
}
