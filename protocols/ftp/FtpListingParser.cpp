// The listing parser; see FtpListingParser.h.
#include "FtpListingParser.h"

#include "TextRules.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

constexpr int64_t kDay = 24 * 60 * 60;

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Seconds from 1970 to the start of a day; nothing for a day the calendar has not (Feb 30).
std::optional<int64_t> DayStart(int year, int month, int day)
{
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    return sys_seconds(sys_days(date)).time_since_epoch().count();
}

int YearOf(int64_t seconds)
{
    using namespace std::chrono;
    return int(year_month_day(floor<days>(sys_seconds(std::chrono::seconds(seconds)))).year());
}

bool IsDosStyle(std::string_view first)
{
    auto piece = [&](size_t start) {
        return start < first.size() ? first.substr(start, 2) : std::string_view();
    };
    int32_t ignored = 0;
    return TryStrToInt(piece(0), ignored) && TryStrToInt(piece(3), ignored) &&
           TryStrToInt(piece(6), ignored);
}

// A month's number from 1, or 0 for a text that names none.
int MonthNumber(std::string_view token)
{
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() != 3) return 0;
    const std::string lower = AsciiLower(token);
    const auto found = std::find(std::begin(kMonths), std::end(kMonths), lower);
    return found == std::end(kMonths) ? 0 : int(found - std::begin(kMonths)) + 1;
}

// "HH:MM" as seconds into the day.
bool ReadClock(std::string_view text, int64_t& seconds)
{
    const size_t colon = text.find(':');
    int32_t hours = 0, minutes = 0;
    if (colon == std::string_view::npos || !TryStrToInt(text.substr(0, colon), hours) ||
        !TryStrToInt(text.substr(colon + 1, 2), minutes) || hours < 0 || hours > 23 ||
        minutes < 0 || minutes > 59)
        return false;
    seconds = hours * 3600 + minutes * 60;
    return true;
}

// "Jan 1 2000" or, for the last half year, "Jan 1 10:30": the year is the one that puts the
// date no later than a day after Now (a server's clock may be ahead of ours).
void ReadUnixDate(std::string_view month, std::string_view day, std::string_view yearOrTime,
                  int64_t now, TEntry& entry)
{
    const int monthNumber = MonthNumber(month);
    int32_t dayNumber = 0;
    if (!monthNumber || !TryStrToInt(day, dayNumber) || dayNumber < 1 || dayNumber > 31) return;
    int64_t clock = 0;
    std::optional<int64_t> start;
    if (ReadClock(yearOrTime, clock)) {
        const int year = YearOf(now);
        start = DayStart(year, monthNumber, dayNumber);
        if (!start || *start + clock > now + kDay)
            start = DayStart(year - 1, monthNumber, dayNumber);
    } else {
        int32_t year = 0;
        if (!TryStrToInt(yearOrTime, year) || year < 1900 || year > 9999) return;
        start = DayStart(year, monthNumber, dayNumber);
    }
    if (!start) return;
    entry.HasTime = true;
    entry.Time = *start + clock;
}

// "01-31-24  10:30AM" or "01-31-2024  22:30".
void ReadDosDate(std::string_view date, std::string_view clock, TEntry& entry)
{
    int32_t month = 0, day = 0, year = 0;
    if (date.size() < 8 || !TryStrToInt(date.substr(0, 2), month) ||
        !TryStrToInt(date.substr(3, 2), day) || !TryStrToInt(date.substr(6), year) || month < 1 ||
        month > 12 || day < 1 || day > 31)
        return;
    if (date.size() == 8) year += year < 70 ? 2000 : 1900;
    int64_t seconds = 0;
    if (!ReadClock(clock, seconds)) return;
    const bool pm = clock.ends_with("PM") || clock.ends_with("pm");
    const bool am = clock.ends_with("AM") || clock.ends_with("am");
    if ((am || pm) && seconds >= 12 * 3600) seconds -= 12 * 3600; // 12:xx AM is after midnight
    if (pm) seconds += 12 * 3600;
    const std::optional<int64_t> start = DayStart(year, month, day);
    if (!start) return;
    entry.HasTime = true;
    entry.Time = *start + seconds;
}

// A name is entered on the server exactly as listed: it keeps its blanks. The padding of a
// DOS line's size column is not part of the name.
std::string_view DosName(std::string_view line)
{
    std::string_view name = DropFieldsKeepingBlanks(line, 3);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

// A size that is not a number makes the entry unreadable; a negative one says nothing about
// the file but that it is there.
TLineRead ReadSize(std::string_view token, TEntry& entry)
{
    int64_t size = 0;
    if (!TryStrToInt64(TrimText(token), size)) return TLineRead::Unreadable;
    entry.Size = std::max<int64_t>(size, 0);
    return TLineRead::Entry;
}

} // namespace

TLineRead ReadListingLine(std::string_view Line, int64_t Now, TEntry& Entry)
{
    thread_local std::vector<std::string> tokens;
    SplitListText(Line, tokens);
    Entry = TEntry();
    if (tokens.empty()) return TLineRead::NoEntry;
    if (IsDosStyle(tokens[0])) {
        const std::string_view name = DosName(Line); // after date, time, size or <DIR>
        if (tokens.size() < 3 || name.empty()) return TLineRead::NoEntry;
        Entry.Name = name;
        ReadDosDate(tokens[0], tokens[1], Entry);
        if (tokens[2].find("<DIR>") != std::string::npos) {
            Entry.Kind = TEntryKind::Folder;
            return TLineRead::Entry;
        }
        return ReadSize(tokens[2], Entry);
    }
    // permissions, links, owner, group, size, month, day, time or year; small servers leave
    // the group out
    const bool noGroup = tokens.size() > 5 && MonthNumber(tokens[4]) && !MonthNumber(tokens[5]);
    const std::string_view name = DropFieldsKeepingBlanks(Line, noGroup ? 7 : 8);
    if (name.empty()) return TLineRead::NoEntry;
    Entry.Name = name;
    Entry.Kind = KindOfTypeLetter(tokens[0][0]);
    if (const size_t month = noGroup ? 4 : 5; tokens.size() > month + 2)
        ReadUnixDate(tokens[month], tokens[month + 1], tokens[month + 2], Now, Entry);
    if (Entry.Kind == TEntryKind::Folder) return TLineRead::Entry;
    if (tokens.size() < 5) return TLineRead::NoEntry;
    return ReadSize(tokens[noGroup ? 3 : 4], Entry);
}

TListingEntries::TListingEntries(TFolderLister::TEntryEvent OnEntry)
    : OnEntry(std::move(OnEntry)), Now(NowSeconds())
{
}

void TListingEntries::Line(std::string_view Line)
{
    TEntry entry;
    const TLineRead read = ReadListingLine(Line, Now, entry);
    if (read == TLineRead::Entry)
        OnEntry(entry);
    else if (read == TLineRead::Unreadable)
        ++Unreadable;
}

TRecursiveListingReader::TRecursiveListingReader(std::string StartPath,
                                                 TFolderLister::TTreeEvents Events)
    : StartPath(std::move(StartPath)), Events(std::move(Events)), Now(NowSeconds())
{
    this->Events.OnFolder("");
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
        if (!folder || (folder->empty() && !First)) {
            Broken = true;
            return;
        }
        // The start folder's own header opens the section already open.
        if (!folder->empty()) Events.OnFolder(*folder);
    } else {
        TEntry entry;
        const TLineRead read = ReadListingLine(Line, Now, entry);
        if (read == TLineRead::Entry)
            Events.OnEntry(entry);
        else if (read == TLineRead::Unreadable && Events.OnUnreadable)
            Events.OnUnreadable();
    }
    AfterBlank = false;
    First = false;
}
