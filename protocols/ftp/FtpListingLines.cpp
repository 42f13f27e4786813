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
    for (size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n')) {
        PartialLine.append(bytes.substr(0, lf));
        HandOnEndedLine(PartialLine);
        PartialLine.clear();
        bytes.remove_prefix(lf + 1);
    }
    PartialLine.append(bytes);
    // A line that never ends is held to the bound as well.
    if (ListedBytes + PartialLine.size() > kMaxListingBytes) ListingTooLarge();
}

void TListingLines::Finish()
{
    if (!PartialLine.empty()) HandOnEndedLine(PartialLine);
}

void TListingLines::Add(std::string_view line)
{
    ListedBytes += LineCost(line);
    if (ListedBytes > kMaxListingBytes) ListingTooLarge();
    OnLine(line);
}

void TListingLines::HandOnEndedLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Add(line);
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
