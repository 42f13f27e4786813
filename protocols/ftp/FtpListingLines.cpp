// TListingLines: one place that cuts listings into lines and holds them to the size bound, for
// LIST over a data connection and for STAT alike.
#include "FtpListingLines.h"

#include "FtpError.h"

namespace {

[[noreturn]] void ListingTooLarge()
{
    throw EFtpError("The folder listing is larger than 256 MiB");
}

} // namespace

void TListingLines::Feed(std::string_view bytes)
{
    for (;;) {
        const size_t lf = bytes.find('\n');
        Take(bytes.substr(0, lf));
        if (lf == std::string_view::npos) return;
        EndLine();
        bytes.remove_prefix(lf + 1);
    }
}

void TListingLines::Finish()
{
    if (SkippingLine || !PartialLine.empty()) EndLine();
}

void TListingLines::Add(std::string_view line)
{
    if (line.size() > kMaxListingLineBytes) line = kSkippedLine;
    ListedBytes += LineCost(line);
    if (ListedBytes > kMaxListingBytes) ListingTooLarge();
    OnLine(line);
}

// Holds Piece as part of the line under way, or passes over it once the line is too long;
// either way it counts against the bound before anything grows.
void TListingLines::Take(std::string_view piece)
{
    if (ListedBytes + PartialLine.size() + piece.size() > kMaxListingBytes) ListingTooLarge();
    // Room for the line and its CR.
    if (!SkippingLine && PartialLine.size() + piece.size() > kMaxListingLineBytes + 1) {
        SkippingLine = true;
        ListedBytes += PartialLine.size();
        PartialLine = std::string(); // lets go of its memory too
    }
    if (SkippingLine)
        ListedBytes += piece.size();
    else
        PartialLine.append(piece);
}

void TListingLines::EndLine()
{
    if (SkippingLine) {
        SkippingLine = false;
        Add(kSkippedLine);
        return;
    }
    std::string_view line = PartialLine;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Add(line);
    PartialLine.clear();
}

void TListingPace::Count(size_t bytes)
{
    Bytes += bytes;
    if (TClock::now() >= Deadline()) PeriodEnded();
}

void TListingPace::PeriodEnded()
{
    if (Bytes < kMinBytes)
        throw EFtpError(
            ListingStalledText(std::chrono::duration_cast<std::chrono::seconds>(Period).count()));
    WindowStart = TClock::now();
    Bytes = 0;
}
