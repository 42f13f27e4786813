// The status line of a scan on a terminal; see ScanStatusLine.h.
#include "ScanStatusLine.h"

#include "ScanReport.h"
#include "TextRules.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(250);
// Back to the line's start, and clear to its end: what was there goes.
constexpr std::string_view kClearLine = "\r\033[K";

void WriteAll(int Fd, std::string_view Text)
{
    while (!Text.empty()) {
        const ssize_t written = write(Fd, Text.data(), Text.size());
        if (written <= 0) return;
        Text.remove_prefix(size_t(written));
    }
}

// A line longer than the terminal is wide would wrap, and the next one would be drawn below it.
std::string FittedTo(int Terminal, std::string Text)
{
    winsize size{};
    if (ioctl(Terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 && Text.size() >= size.ws_col)
        Text.resize(size.ws_col - 1);
    return Text;
}

} // namespace

std::string StatusLineText(const TScanProgress& Progress, double Seconds)
{
    const double rate = Seconds > 0 ? Progress.Bytes / Seconds : 0;
    return FormatGrouped(double(Progress.Files), ",") + " files, " +
           FormatGrouped(double(Progress.Folders), ",") + " folders, " + HumanSize(Progress.Bytes) +
           ", " + HumanSize(rate) + "/s, " + ClockText(Seconds);
}

TScanStatusLine::TScanStatusLine(int Terminal, const TScanCounters& Counters)
    : Terminal(Terminal), Counters(Counters), Started(std::chrono::steady_clock::now()),
      Ticker([this] { Run(); })
{
}

TScanStatusLine::~TScanStatusLine()
{
    {
        const std::lock_guard held(Lock);
        Ended = true;
    }
    Ending.notify_all();
    Ticker.join();
    WriteAll(Terminal, kClearLine);
}

void TScanStatusLine::Say(const std::string& Text)
{
    const std::lock_guard held(Lock);
    WriteAll(Terminal, std::string(kClearLine) + Text + "\n");
    Draw();
}

void TScanStatusLine::Run()
{
    std::unique_lock held(Lock);
    do
        Draw();
    while (!Ending.wait_for(held, kRedrawInterval, [this] { return Ended; }));
}

void TScanStatusLine::Draw()
{
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - Started;
    const std::string text = StatusLineText(Counters.Read({}), taken.count());
    WriteAll(Terminal, std::string(kClearLine) + FittedTo(Terminal, text));
}
