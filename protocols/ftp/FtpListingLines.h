// A folder's listing cut into lines, and the bound on what holding them costs: every way of
// listing (a data connection, the lines of a STAT reply) hands its lines on through here.
#pragma once

#include "FolderLister.h"
#include "ScanLimits.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// What holding a listed line costs whoever keeps it: an empty line is not free. The bound on
// a listing counts this, so that a listing of bare line ends stays within it too.
inline size_t LineCost(std::string_view line) { return line.size() + sizeof(std::string); }

// A line of a listing, without its line end; and one of several folders' listings at once.
using TLineEvent = std::function<void(std::string_view Line)>;
using TBatchLineEvent = std::function<void(size_t Index, std::string_view Line)>;

// Hands a listing's lines on one at a time, and holds no more than the line being assembled.
// A line longer than kMaxListingLineBytes is skipped: kSkippedLine goes on in its place. Throws
// EFtpError before the listing would cost more than kMaxListingBytes: the lines handed on,
// every byte of the lines skipped, and the line under way. OnLine is borrowed: it must outlive
// this object.
class TListingLines {
public:
    explicit TListingLines(const TLineEvent& OnLine) : OnLine(OnLine) {}

    // Takes the bytes of a text-mode listing as they arrive. A line ends with CR LF or a bare
    // LF; neither is handed on.
    void Feed(std::string_view bytes);
    // Hands on what came after the last line end, once the listing is complete.
    void Finish();
    // Hands on one line whose line end is already gone (a line of a STAT reply), as it stands.
    void Add(std::string_view line);

private:
    void Take(std::string_view piece);
    void EndLine();

    const TLineEvent& OnLine;
    std::string PartialLine;   // the start of a line whose end has not arrived yet
    bool SkippingLine = false; // the line under way has grown past the line bound
    size_t ListedBytes = 0;    // what the lines handed on and the bytes skipped cost
};

// What goes on in place of a line too long to hold: a Unix listing line whose size is not a
// number, which every reader of listings counts as an entry it could not read.
inline constexpr std::string_view kSkippedLine = "-????????? 1 ? ? ? Jan 1 1970 ?";

// A listing must keep coming: at least kMinBytes in every period of the stall bound. A bound
// on silence alone never ends a listing that a server drips out a byte at a time.
class TListingPace {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr size_t kMinBytes = 1024;

    explicit TListingPace(long stallSeconds)
        : Period(std::chrono::seconds(stallSeconds)), WindowStart(TClock::now())
    {
    }
    // When the current period ends: wait for more no longer than this.
    TClock::time_point Deadline() const { return WindowStart + Period; }
    void Count(size_t bytes);
    // Call when Deadline has passed: throws the stall error unless the period brought enough,
    // and starts the next period.
    void PeriodEnded();

private:
    const std::chrono::seconds Period;
    TClock::time_point WindowStart;
    size_t Bytes = 0;
};
