// TFtpListings: the commands of a listing go out together (folder change, data port, listing)
// instead of one round trip each, and their replies are read as they come.
#include "FtpListings.h"

#include "FtpError.h"
#include "FtpListingDigest.h"
#include "FtpListingLines.h"
#include "FtpListingParser.h"
#include "FtpQuota.h"
#include "PendingList.h"
#include "TextRules.h"
#include "WalkRule.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

void TFtpListings::OnLogin()
{
    TypeSet = false;
    ChangedFolder = false;
    Prepared.clear();
}

namespace {

// The most folders whose commands go out together, and the most bytes those commands take: a
// batch must fit the connection's buffers while nobody reads the answers yet.
constexpr size_t kMaxPipelinedFolders = 256;
constexpr size_t kMaxPipelinedBytes = 16 * 1024;
// How long a pipelined answer may lag behind the one before it, or stall within itself, before
// the server is taken to have dropped commands that came together: some drop what arrives in
// the same packet, some read the commands waiting while they send a long STAT answer (to look
// for an abort) and lose them.
constexpr long kPipelineLagSeconds = 3;
// Servers cap a listing at a number of lines (ten thousand is a common default) and say so in
// the closing reply of LIST, but not in a STAT answer: one that long is checked against LIST.
constexpr size_t kDoubtedStatLines = 1000;
// One folder in this many listed with STAT is listed over data as well, to check that STAT
// still answers as LIST does further on (an empty one, which proves nothing, is not counted).
constexpr size_t kStatSampleEvery = 200;
// How many folders that are empty both with LIST and with "LIST -a" are listed both ways before
// the server is taken not to tell: they prove nothing, yet a tree of them must not pay twice.
constexpr int kMaxListAllTrials = 16;
// A folder whose "LIST -a" gives this many entries is not listed a second time to learn what
// the server's listings give: one of its subfolders is, much faster.
constexpr size_t kLearnedElsewhereFrom = 1000;

int ReplyClass(const TFtpReply& reply) { return reply.Code / 100; }

// Two listings that give the same entries, "." and ".." aside, in any order.
bool SameEntries(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return DigestOf(a).SameEntries(DigestOf(b));
}

// The STAT that lists a folder, with the dot-files ("-a") or as LIST would.
const char* StatCommandFor(bool all) { return all ? "STAT -a ." : "STAT ."; }

// The name of the folder a listing line lists, or "" for any other line ("." and ".." too).
std::string FolderNamed(std::string_view line)
{
    TEntry entry;
    if (ReadListingLine(line, 0, entry) != TLineRead::Entry || entry.Kind != TEntryKind::Folder ||
        entry.Name == "." || entry.Name == "..")
        return {};
    return std::string(entry.Name);
}

// Whether a Unix listing line's link count says that the folder it lists holds folders: each
// adds one to the two of a folder without any.
bool SaysItHoldsFolders(std::string_view line)
{
    const size_t gap = line.find(' ');
    const size_t start = line.find_first_not_of(' ', gap);
    if (gap == std::string_view::npos || start == std::string_view::npos) return false;
    const size_t end = line.find(' ', start);
    if (end == std::string_view::npos) return false;
    unsigned links = 0;
    const auto [stop, error] = std::from_chars(line.data() + start, line.data() + end, links);
    return error == std::errc() && stop == line.data() + end && links > 2;
}

std::string Below(const std::string& folder, const std::string& name)
{
    return folder + (folder.back() == '/' ? "" : "/") + name + "/";
}

// A closing reply that says the server stopped the listing before its end ("Output truncated
// to 10000 matches").
bool SaysCutShort(const TFtpReply& reply)
{
    return AsciiLower(reply.Line).find("truncated") != std::string::npos;
}

// Every command here is answered by success (2xx) or a refusal (4xx, 5xx); Also lets more
// codes through. Anything else belongs to another command.
void CheckFits(const TFtpReply& reply, std::initializer_list<int> also = {})
{
    const int kind = ReplyClass(reply);
    if (kind == 2 || kind == 4 || kind == 5) return;
    for (const int code : also)
        if (reply.Code == code) return;
    throw TOutOfStep{reply.Line};
}

// A refused listing that only says there is nothing to list: 450, or a 550 "No files found"
// as some servers answer for an empty folder.
bool SaysEmpty(const TFtpReply& reply)
{
    if (reply.Code == 450) return true;
    if (reply.Code != 550) return false;
    const std::string text = AsciiLower(reply.Line);
    for (const char* empty : {"no files", "no such file", "not found", "empty"})
        if (text.find(empty) != std::string::npos) return true;
    return false;
}

} // namespace

TListResult TFtpListings::List(TListingKind kind, const std::string& folder,
                               const TLineEvent& onLine, const std::string* next)
{
    if (kind == TListingKind::Tree) {
        if (Traits->Recursive == TServerTraits::Refused)
            return {"The server lists no folders below " + folder + " in one answer"};
        return Exchange(DataCommand(kind), folder, onLine, nullptr);
    }
    if (const auto doubted = DoubtedStat.find(folder); doubted != DoubtedStat.end()) {
        const size_t statLines = doubted->second;
        DoubtedStat.erase(doubted);
        return ListAfterDoubtedStat(folder, statLines, onLine);
    }
    if (Traits->StatListing == TServerTraits::Trusted) return ListWithStat(folder, onLine);
    if (Traits->StatListing == TServerTraits::Untried || Traits->ListAll == TServerTraits::Untried)
        return ListAndTryOthers(folder, onLine);
    // Commands go out ahead only where every folder is listed over data.
    return Exchange(DataCommand(kind), folder, onLine,
                    Traits->StatListing == TServerTraits::Refused ? next : nullptr);
}

const char* TFtpListings::DataCommand(TListingKind kind) const
{
    const bool all = Traits->ListAll == TServerTraits::Trusted;
    if (kind == TListingKind::Tree) return all ? "LIST -aR" : "LIST -R";
    return all ? "LIST -a" : "LIST";
}

const char* TFtpListings::StatCommand() const { return StatCommandFor(Traits->StatAll); }

TListResult TFtpListings::ListWithStat(const std::string& folder, const TLineEvent& onLine)
{
    const size_t doubtedFrom = StatDoubtedFrom();
    std::vector<std::string> held;
    size_t lines = 0;
    const TStatAnswer answer =
        StatExchange(folder, StatCommand(), Traits->StatCode, [&](std::string_view line) {
            if (++lines < doubtedFrom) held.emplace_back(line);
        });
    if (!answer.Refusal.empty()) return {answer.Refusal};
    if (!answer.Code) return Exchange(DataCommand(TListingKind::Folder), folder, onLine, nullptr);
    if (lines >= doubtedFrom) return ListAfterDoubtedStat(folder, lines, onLine);
    if (!held.empty() && StatSampleDue()) CheckStatSample(folder, DigestOf(held));
    for (const std::string& line : held)
        onLine(line);
    return {};
}

bool TFtpListings::StatSampleDue() { return ++Traits->StatListed % kStatSampleEvery == 0; }

// A STAT answer that gives other entries than the listing over data is taken for the mode's
// fault only when it does so again: a folder that changed in between agrees the second time.
void TFtpListings::CheckStatSample(const std::string& folder, const TListingDigest& stated)
{
    const char* command = DataCommand(TListingKind::Folder);
    TListingDigest listed;
    const TListResult result = Exchange(
        command, folder, [&](std::string_view line) { listed.Add(line); }, nullptr);
    if (!result.Listed() || !result.CutShort.empty() || listed.SameEntries(stated)) return;
    TListingDigest again;
    const std::optional<int> code =
        StatExchange(folder, StatCommand(), Traits->StatCode, [&](std::string_view line) {
            again.Add(line);
        }).Code;
    if (code && listed.SameEntries(again)) return;
    Traits->StatListing = TServerTraits::Refused;
    throw EListingsDisagree(std::string(StatCommand()) + " listed " + folder +
                            " with other entries than " + command + ": listed again without it");
}

size_t TFtpListings::StatDoubtedFrom() const
{
    return std::min<size_t>(Traits->StatCap,
                            std::max<size_t>(kDoubtedStatLines, Traits->StatWholeUpTo + 1));
}

TListResult TFtpListings::ListAfterDoubtedStat(const std::string& folder, size_t statLines,
                                               const TLineEvent& onLine)
{
    size_t listed = 0;
    TListResult result = Exchange(
        DataCommand(TListingKind::Folder), folder,
        [&](std::string_view line) {
            ++listed;
            onLine(line);
        },
        nullptr);
    if (!result.Listed()) return result;
    if (!result.CutShort.empty() || listed > statLines) {
        size_t cap = Traits->StatCap;
        while (statLines < cap && !Traits->StatCap.compare_exchange_weak(cap, statLines)) {
        }
    } else {
        size_t whole = Traits->StatWholeUpTo;
        while (statLines > whole &&
               !Traits->StatWholeUpTo.compare_exchange_weak(whole, statLines)) {
        }
    }
    return result;
}

size_t TFtpListings::PipelineLimit() const
{
    if (Traits->StatListing != TServerTraits::Trusted ||
        Traits->Pipelining == TServerTraits::Refused)
        return 0;
    if (!KnowsLoginFolder()) return 0; // relative folders could not be named absolutely
    return Traits->Pipelining == TServerTraits::Trusted ? kMaxPipelinedFolders : 2;
}

bool TFtpListings::KnowsLoginFolder() const
{
    const std::string& entry = Session.EntryPath();
    return !entry.empty() && entry.front() == '/';
}

std::string TFtpListings::AbsolutePath(const std::string& folder) const
{
    if (folder.front() == '/') return folder;
    const std::string& entry = Session.EntryPath();
    return entry + (entry.back() == '/' ? "" : "/") + folder;
}

// The commands that change to folder and ask for a data port.
std::string TFtpListings::ListingCommands(const std::string& folder) const
{
    std::string commands;
    if (!TypeSet) commands += "TYPE A\r\n";
    commands += ChangeFolderCommands(folder);
    return commands + (EpsvRefused ? "PASV\r\n" : "EPSV\r\n");
}

// The commands that change to folder: relative paths start at the login folder.
std::string TFtpListings::ChangeFolderCommands(const std::string& folder) const
{
    const std::string& entryPath = Session.EntryPath();
    std::string commands;
    if (folder.front() != '/' && !entryPath.empty()) commands += "CWD " + entryPath + "\r\n";
    return commands + "CWD " + folder + "\r\n";
}

std::string TFtpListings::ReadChangeFolderReplies(const std::string& folder)
{
    std::string refusal;
    for (int i = folder.front() != '/' && !Session.EntryPath().empty() ? 0 : 1; i < 2; ++i) {
        const TFtpReply cwd = Control.ReadReply("CWD");
        CheckFits(cwd);
        if (cwd.Code == 421) throw EFtpError(cwd.Line); // the server is closing
        if (cwd.Code / 100 != 2 && refusal.empty()) refusal = cwd.Line;
        ChangedFolder = true;
    }
    return refusal;
}

// Changes folder and asks for a data port in one go, then opens the data connection and asks
// for the listing at the same time.
TListResult TFtpListings::Exchange(const char* command, const std::string& folder,
                                   const TLineEvent& onLine, const std::string* next)
{
    // Commands sent ahead of their turn have their answers on the way: nothing is dropped.
    const bool askQuota = Prepared != folder && Traits->Quota.Claim();
    if (Prepared != folder) {
        Control.StartBatch();
        Control.Send((askQuota ? "SITE QUOTA\r\nAVBL\r\n" : "") + ListingCommands(folder));
    }
    Prepared.clear();
    if (askQuota) ReadQuotaAnswers();

    if (!TypeSet) {
        const TFtpReply type = Control.ReadReply("TYPE");
        CheckFits(type);
        if (type.Code / 100 != 2) throw EFtpError(type.Line);
        TypeSet = true;
    }
    const std::string refusal = ReadChangeFolderReplies(folder);
    // A data port is announced by 229 or 227: any other success answers another command.
    const auto checkPassive = [](const TFtpReply& reply) {
        if (ReplyClass(reply) == 2 && reply.Code != 229 && reply.Code != 227)
            throw TOutOfStep{reply.Line};
        CheckFits(reply);
    };
    TFtpReply passive = Control.ReadReply(EpsvRefused ? "PASV" : "EPSV");
    checkPassive(passive);
    // The data port was asked for in the same go: its reply is read, so that the next reply
    // answers the next command, and nothing is listed from the wrong folder.
    if (!refusal.empty()) return {refusal};
    if (IsRefusal(passive.Code) && passive.Code != 421 && !EpsvRefused) {
        Control.Send("PASV\r\n");
        passive = Control.ReadReply("PASV");
        checkPassive(passive);
        if (passive.Code == 227) EpsvRefused = true;
    }
    if (passive.Code == 421) throw EFtpError(passive.Line); // the server is closing
    if (IsRefusal(passive.Code)) return {passive.Line};     // no data connection: not readable
    const std::optional<int> port = PassivePort(passive);
    if (!port) throw EFtpError("Unexpected reply to a passive-mode request: " + passive.Line);
    return TransferListing(command, *port, onLine, next);
}

// Sends the listing command while the data connection opens, and reads the listing and the
// replies as they come. Once the data has all arrived, Next's commands go out while the
// closing reply is still on its way.
TListResult TFtpListings::TransferListing(const char* command, int port, const TLineEvent& onLine,
                                          const std::string* next)
{
    TDataConnection data = Control.OpenData(port);
    Control.Send(std::string(command) + "\r\n");

    TListingPace pace(Control.Timeouts().Stall);
    bool started = false; // the server said the listing is on its way (1xx)
    std::optional<TFtpReply> final;
    bool dataEnded = false;
    TListingLines lines(onLine);
    char buffer[65536];

    while (!(final && dataEnded)) {
        // Once the final reply is in, the server may close the control connection (an idle
        // drop, seen at the next listing): only the data connection is watched then.
        pollfd fds[2] = {{final ? -1 : Control.Socket(), POLLIN, 0},
                         {data.Socket(), data.Events(), 0}};
        const size_t count = dataEnded ? 1 : 2;
        // What TLS has read already is not seen by poll: it is taken first.
        const bool controlKept = !final && Control.Pending();
        const bool dataKept = count == 2 && data.Pending();
        if (controlKept || dataKept) {
            fds[0].revents = controlKept ? POLLIN : 0;
            fds[1].revents = dataKept ? POLLIN : 0;
        } else if (!WaitReady(fds, count, pace.Deadline(), Control.Abort())) {
            pace.PeriodEnded();
            continue;
        }

        if (fds[0].revents) {
            if (!Control.Receive()) Control.ConnectionLost();
            // Only up to the closing reply: what follows answers the next folder's commands.
            while (!final) {
                std::optional<TFtpReply> reply = Control.NextReply();
                if (!reply) break;
                if (reply->Code / 100 == 1) {
                    started = true;
                    continue;
                }
                CheckFits(*reply);
                final = reply;
                if (reply->Code == 421) throw EFtpError(reply->Line); // the server is closing
                if (!started && reply->Code == 425) throw TDataRefused{reply->Line};
                // Refused before it started (450, 550 ...): empty, or not readable.
                if (!started && IsRefusal(reply->Code))
                    return SaysEmpty(*reply) ? TListResult{} : TListResult{reply->Line};
                if (IsRefusal(reply->Code)) throw EFtpError(reply->Line);
            }
        }
        if (count == 2 && fds[1].revents) {
            if (!data.Ready()) {
                data.Advance();
                continue;
            }
            const ssize_t got = data.Read(buffer, sizeof buffer);
            if (got == 0) {
                dataEnded = true;
                data.Close();
                if (next && !final) {
                    Control.Send(ListingCommands(*next));
                    Prepared = *next;
                }
            } else if (got > 0) {
                pace.Count(static_cast<size_t>(got));
                lines.Feed(std::string_view(buffer, static_cast<size_t>(got)));
            }
        }
    }
    lines.Finish();
    TListResult result;
    if (SaysCutShort(*final)) result.CutShort = final->Line;
    return result;
}

// The answers to "SITE QUOTA" and "AVBL", sent ahead of the scan's first listing: the figures
// of the first that tells. A refusal says only that the server does not tell.
void TFtpListings::ReadQuotaAnswers()
{
    std::vector<std::string> lines;
    const std::optional<int> code =
        ReadStatAnswer(true, 0, [&](std::string_view line) { lines.emplace_back(line); });
    const TFtpReply available = Control.ReadReply("AVBL");
    CheckFits(available);
    if (available.Code == 421) throw EFtpError(available.Line); // the server is closing
    std::optional<TSiteQuota> quota = code ? ReadSiteQuota(lines) : std::nullopt;
    if (!quota) quota = ReadAvailable(available.Code, available.Line);
    if (quota) Traits->Quota.Tell(*quota);
}

// Lists folder with Command ("STAT ." or "STAT -a .") on the control connection: the listing's
// lines come between the first and the last line of a multi-line reply with ExpectedCode (any
// 2xx code when 0). Its code is missing when the answer was anything else (then LIST decides).
TFtpListings::TStatAnswer TFtpListings::StatExchange(const std::string& folder, const char* command,
                                                     int expectedCode, const TLineEvent& onLine)
{
    Control.StartBatch();
    Control.Send(ChangeFolderCommands(folder) + command + "\r\n");
    // After a refused change of folder the answer is about another folder: read, not used.
    const std::string refusal = ReadChangeFolderReplies(folder);
    const std::optional<int> code = ReadStatAnswer(refusal.empty(), expectedCode, onLine);
    if (!refusal.empty()) return {std::nullopt, refusal};
    return {code, ""};
}

std::optional<int> TFtpListings::ReadStatAnswer(bool wanted, int expectedCode,
                                                const TLineEvent& onLine, long stallSeconds)
{
    bool continues = false;
    TListingPace pace(stallSeconds ? stallSeconds : Control.Timeouts().Stall);
    const std::string first(Control.ReadLine(pace));
    const std::optional<int> code = ReplyCode(first, continues);
    if (!code) throw EFtpError("Unexpected reply to STAT: " + first);
    if (*code == 421) throw EFtpError(first); // the server is closing
    CheckFits({*code, first});
    const bool listing =
        wanted && continues && *code / 100 == 2 && (!expectedCode || *code == expectedCode);
    TListingLines lines(onLine);
    while (continues) {
        const std::string_view line = Control.ReadLine(pace);
        bool more = false;
        if (ReplyCode(line, more) == code && !more) break;
        if (!listing) continue; // read to the end, so that the next reply is in step
        // Some servers indent every line of a multi-line reply by one blank.
        lines.Add(line.starts_with(' ') ? line.substr(1) : line);
    }
    if (!listing) return std::nullopt;
    return code;
}

// Lists the folder and learns from it what the server's listings give: "LIST -a" first, kept
// back until it is shown to be the folder's listing, by a STAT answer ("STAT -a ." or "STAT .")
// that gives the same entries (which makes the following folders listed with STAT) or by LIST
// giving the same but for dot-files. "." and ".." (which some servers add to one answer alone)
// are no entries: the walk skips them.
TListResult TFtpListings::ListAndTryOthers(const std::string& folder, const TLineEvent& onLine)
{
    // A relative folder, the login folder unknown, is right only from the login folder: once.
    if (folder.front() != '/' && Session.EntryPath().empty())
        return Exchange(DataCommand(TListingKind::Folder), folder, onLine, nullptr);
    if (Traits->ListAll != TServerTraits::Untried) {
        TListingDigest listed;
        const TListResult result = Exchange(
            DataCommand(TListingKind::Folder), folder,
            [&](std::string_view line) {
                listed.Add(line);
                onLine(line);
            },
            nullptr);
        // An unreadable or empty folder proves nothing: the next one is tried instead.
        if (result.Listed() && listed.Entries() > 0)
            Trying([&] { TryStat(folder, listed, Traits->ListAll == TServerTraits::Trusted); });
        return result;
    }
    THeldListing all(onLine);
    // A folder to learn on should it be too long to list twice: the first one whose link count
    // says it holds folders, where one does (so that "LIST -R" can be judged on it), else the
    // first.
    std::string subfolder;
    bool subfolderHoldsFolders = false;
    const TListResult allResult = Exchange(
        "LIST -a", folder,
        [&](std::string_view line) {
            all.Line(line);
            if (subfolderHoldsFolders) return;
            std::string name = FolderNamed(line);
            if (name.empty()) return;
            subfolderHoldsFolders = SaysItHoldsFolders(line);
            if (subfolder.empty() || subfolderHoldsFolders) subfolder = std::move(name);
        },
        nullptr);
    // Listings the server cut short cannot be compared: the next folder decides.
    if (!allResult.CutShort.empty()) {
        all.Release();
        return allResult;
    }
    if (allResult.Listed() && all.Digest.Entries() > 0) {
        std::optional<bool> shown;
        if (all.Digest.Entries() >= kLearnedElsewhereFrom && !subfolder.empty())
            shown = LearnFromSubfolder(Below(folder, subfolder));
        if (!shown) shown = Trying([&] { return ShowsDotFiles(folder, all.Digest); });
        Traits->ListAll = *shown ? TServerTraits::Trusted : TServerTraits::Refused;
        if (*shown || all.Released()) {
            all.Release();
            return allResult;
        }
        if (!Session.IsConnected()) throw TOutOfStep{"(listed again after a failed check)"};
        return Exchange("LIST", folder, onLine, nullptr);
    }
    TListingDigest plain;
    const TListResult result = Exchange(
        "LIST", folder,
        [&](std::string_view line) {
            plain.Add(line);
            onLine(line);
        },
        nullptr);
    if (!result.Listed() || !result.CutShort.empty()) return result; // proves nothing
    // Empty both ways, the folder proves nothing either; a server that refused the option or
    // listed nothing with it where LIST shows entries does not take it.
    if (!allResult.Listed() || plain.Entries() > 0 || ++Traits->ListAllTrials >= kMaxListAllTrials)
        Traits->ListAll = TServerTraits::Refused;
    if (plain.Entries() > 0) Trying([&] { TryStat(folder, plain, false); });
    return result;
}

// Whether "LIST -a" gives the folder's entries (All) and its dot-files: a STAT answer that gives
// the same entries, or LIST giving the same but for dot-files, shows it.
bool TFtpListings::ShowsDotFiles(const std::string& folder, const TListingDigest& all)
{
    if (Traits->StatListing == TServerTraits::Untried) TryStat(folder, all, true);
    if (Traits->StatListing == TServerTraits::Trusted) return true;
    TListingDigest plain;
    const TListResult plainResult = Exchange(
        "LIST", folder, [&](std::string_view line) { plain.Add(line); }, nullptr);
    return plainResult.Listed() && plainResult.CutShort.empty() &&
           all.HiddenFrom(plain).has_value();
}

// Learns on Folder, a subfolder of a folder too long to list again, what ShowsDotFiles would
// there, and, where Folder holds folders itself, whether the server lists a tree in one
// answer. Nothing when Folder proves nothing (it is empty or could not be listed whole).
std::optional<bool> TFtpListings::LearnFromSubfolder(const std::string& folder)
{
    TListingDigest all;
    bool holdsFolders = false;
    std::optional<bool> shown;
    const bool decided = Trying([&] {
        const TListResult result = Exchange(
            "LIST -a", folder,
            [&](std::string_view line) {
                all.Add(line);
                holdsFolders = holdsFolders || !FolderNamed(line).empty();
            },
            nullptr);
        if (!result.Listed() || !result.CutShort.empty() || all.Entries() == 0) return;
        shown = ShowsDotFiles(folder, all);
        if (*shown && holdsFolders && Traits->Recursive == TServerTraits::Untried)
            Traits->Recursive = ListsTree(folder) ? TServerTraits::Trusted : TServerTraits::Refused;
    });
    if (!decided && !shown) return false; // the check failed: the server does not take -a
    return shown;
}

// Whether "LIST -aR" of Folder, which holds folders, names folders below it.
bool TFtpListings::ListsTree(const std::string& folder)
{
    bool named = false; // a folder below Folder, which the reader names first
    TRecursiveListingReader reader(
        folder, {[&](const std::string& below) { named = named || !below.empty(); },
                 [](const TEntry&) {}, nullptr});
    const TListResult result = Exchange(
        "LIST -aR", folder, [&](std::string_view line) { reader.Line(line); }, nullptr);
    return result.Listed() && reader.Finish() && named;
}

// Runs a check of what the server's listings give. A server that fails a listing it is only
// tried with is not asked it again: what is still untried is refused, and the connection,
// whose state is then unknown, dropped. False when the check failed so.
template <class TCheck> bool TFtpListings::Trying(const TCheck& Check)
{
    try {
        if constexpr (std::is_void_v<decltype(Check())>) {
            Check();
            return true;
        } else {
            return Check();
        }
    } catch (const EFtpError&) {
        if (Control.IsAborted()) throw;
    } catch (const TDropped&) {
    } catch (const TOutOfStep&) {
    } catch (const TDataRefused&) {
    }
    if (Traits->StatListing == TServerTraits::Untried) Traits->StatListing = TServerTraits::Refused;
    Session.Disconnect();
    return false;
}

// "STAT -a ." first where the reference came from "LIST -a", since some servers leave dot-files
// out of "STAT ." as out of LIST; then "STAT .". The first whose answer gives the reference's
// entries is trusted.
void TFtpListings::TryStat(const std::string& folder, const TListingDigest& reference, bool withAll)
{
    if (Traits->StatListing != TServerTraits::Untried) return;
    for (const bool all : {true, false}) {
        if (all && !withAll) continue;
        TListingDigest stated;
        const std::optional<int> code =
            StatExchange(folder, StatCommandFor(all), 0, [&](std::string_view line) {
                stated.Add(line);
            }).Code;
        if (code && stated.SameEntries(reference)) {
            Traits->StatCode = *code; // before the trust that makes others read it
            Traits->StatAll = all;
            Traits->StatListing = TServerTraits::Trusted;
            return;
        }
    }
    Traits->StatListing = TServerTraits::Refused;
}

void TFtpListings::SendPipelined(const std::vector<std::string>& folders,
                                 const std::vector<size_t>& which)
{
    Control.StartBatch();
    std::string commands;
    for (const size_t i : which)
        commands += "CWD " + AbsolutePath(folders[i]) + "\r\n" + StatCommand() + "\r\n";
    Control.Send(commands);
}

// An answer that lags or stalls is taken for a command the server dropped: TOutOfStep.
TFtpListings::TPipelinedAnswer TFtpListings::ReadPipelinedAnswer(const std::string& folder)
{
    const auto awaitAnswer = [&] {
        const auto bound = TClock::now() + std::chrono::seconds(kPipelineLagSeconds);
        if (!Control.AnswerArrives(bound))
            throw TOutOfStep{"(no answer to commands sent together)"};
    };
    TPipelinedAnswer answer;
    awaitAnswer();
    const std::string refusal = ReadChangeFolderReplies(AbsolutePath(folder));
    awaitAnswer();
    std::optional<int> code;
    try {
        code = ReadStatAnswer(
            refusal.empty(), Traits->StatCode,
            [&](std::string_view line) { answer.Lines.emplace_back(line); }, kPipelineLagSeconds);
    } catch (const EFtpError& error) {
        if (Control.IsAborted()) throw;
        throw TOutOfStep{error.what()};
    }
    answer.Listing = !refusal.empty() || code;
    answer.Result = {refusal};
    return answer;
}

// Pipelined commands are trusted for the scan once the first of two folders listed together
// gives the same answer alone, and the two answers differ (two empty folders prove nothing).
// Whatever goes wrong, the folders are listed one at a time on a fresh connection.
void TFtpListings::ProbePipelining(const std::vector<std::string>& folders, std::vector<bool>& done,
                                   const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone)
{
    std::vector<size_t> pair;
    for (size_t i = 0; i < folders.size() && pair.size() < 2; ++i)
        if (!done[i]) pair.push_back(i);
    if (pair.size() < 2) return;
    TPipelinedAnswer first, second;
    std::vector<std::string> alone;
    try {
        SendPipelined(folders, pair);
        first = ReadPipelinedAnswer(folders[pair[0]]);
        second = ReadPipelinedAnswer(folders[pair[1]]);
        const TStatAnswer single =
            StatExchange(AbsolutePath(folders[pair[0]]), StatCommand(), Traits->StatCode,
                         [&](std::string_view line) { alone.emplace_back(line); });
        const bool same = first.Listing && single.Refusal == first.Result.Refusal &&
                          (single.Code || !single.Refusal.empty()) &&
                          SameEntries(alone, first.Lines);
        if (!same) throw TOutOfStep{"(answers to commands sent together came out of order)"};
    } catch (const TOutOfStep&) {
        return GiveUpPipelining();
    } catch (const EFtpError&) {
        if (Control.IsAborted()) throw;
        return GiveUpPipelining();
    }
    const bool told = second.Listing && (first.Result.Refusal != second.Result.Refusal ||
                                         !SameEntries(first.Lines, second.Lines));
    if (told) Traits->Pipelining = TServerTraits::Trusted;
    Deliver(folders, pair[0], first, done, onLine, onDone);
    Deliver(folders, pair[1], second, done, onLine, onDone);
}

void TFtpListings::ListPipelined(const std::vector<std::string>& folders, std::vector<bool>& done,
                                 const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone)
{
    if (!KnowsLoginFolder()) return; // a fresh login may not have learnt it
    if (Traits->Pipelining == TServerTraits::Untried)
        return ProbePipelining(folders, done, onLine, onDone);
    std::vector<size_t> waiting;
    for (size_t i = 0; i < folders.size(); ++i)
        if (!done[i]) waiting.push_back(i);
    for (size_t sent = 0; sent < waiting.size();) {
        // As many as fit in one go.
        std::vector<size_t> batch;
        size_t bytes = 0;
        while (sent + batch.size() < waiting.size() && batch.size() < kMaxPipelinedFolders) {
            bytes += AbsolutePath(folders[waiting[sent + batch.size()]]).size() + 16;
            if (!batch.empty() && bytes > kMaxPipelinedBytes) break;
            batch.push_back(waiting[sent + batch.size()]);
        }
        SendPipelined(folders, batch);
        try {
            for (const size_t i : batch)
                Deliver(folders, i, ReadPipelinedAnswer(folders[i]), done, onLine, onDone);
        } catch (const TOutOfStep&) {
            return GiveUpPipelining();
        }
        sent += batch.size();
    }
}

void TFtpListings::CheckStatSamples()
{
    while (!Samples.empty()) {
        CheckStatSample(AbsolutePath(Samples.back().first), Samples.back().second);
        Samples.pop_back();
    }
}

// The connection's state is unknown after answers went astray: it is dropped, and no
// connection of the scan sends commands together again.
void TFtpListings::GiveUpPipelining()
{
    Traits->Pipelining = TServerTraits::Refused;
    Session.Disconnect();
}

void TFtpListings::Deliver(const std::vector<std::string>& folders, size_t index,
                           const TPipelinedAnswer& answer, std::vector<bool>& done,
                           const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone)
{
    if (!answer.Listing) return; // listed over data instead
    if (answer.Result.Listed() && answer.Lines.size() >= StatDoubtedFrom()) {
        DoubtedStat[folders[index]] = answer.Lines.size(); // and listed over data
        return;
    }
    if (answer.Result.Listed() && !answer.Lines.empty() && StatSampleDue())
        Samples.emplace_back(folders[index], DigestOf(answer.Lines));
    for (const std::string& line : answer.Lines)
        onLine(index, line);
    done[index] = true;
    onDone(index, answer.Result);
}
