// TSftpLister; see SftpLister.h.
#include "SftpLister.h"

#include "ScanError.h"
#include "ScanLimits.h"
#include "SftpAccountQuota.h"
#include "SftpConnection.h"
#include "SftpError.h"
#include "SftpFindListing.h"
#include "SftpPackets.h"

#include <libssh/libssh.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kReadStepMs = 50;             // a wait for find's output, between looks at the clock
constexpr size_t kMaxComplaintBytes = 1024; // of find's standard error, kept for the refusal
constexpr const char* kFindAnswerTooLarge = "find's answer is larger than a listing may be";
constexpr const char* kFindAnswerUnread = "find's answer could not be read";
// What "quota" may take and print before it is given up (it waits for NFS servers, say).
constexpr auto kQuotaWait = std::chrono::seconds(10);
constexpr size_t kMaxQuotaOutputBytes = 64 * 1024;

// Reads of a folder sent together: a folder of up to 4 batches (OpenSSH's server sends 100
// entries a batch) is read in one round trip; each further wave is twice as large, up to 64.
constexpr size_t kFirstWave = 4;
constexpr size_t kLargestWave = kMaxRequestsAtOnce;

struct TFreeChannel {
    void operator()(ssh_channel_struct* Channel) const
    {
        ssh_channel_close(Channel);
        ssh_channel_free(Channel);
    }
};

// The server's reason for refusing a folder, from its status reply; the end of the folder
// where EndAllowed, "" for the end of the folder. Any other reply ends the connection.
std::string Refusal(TSftpConnection& link, const TSftpReply& reply, bool endAllowed = false)
{
    const auto status = reply.Type == kSftpStatus ? ReadStatus(reply.Body) : std::nullopt;
    if (!status) link.NotSftp();
    if (endAllowed && status->Code == kSftpEofCode) return "";
    return status->Message.empty()
               ? "The server refused the folder (SFTP status " + std::to_string(status->Code) + ")"
               : status->Message;
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The first line of what find said on its standard error, or its exit status.
std::string FindComplaint(const std::string& complaint, int status)
{
    const std::string first = complaint.substr(0, complaint.find('\n'));
    if (!first.empty()) return first;
    return "find ended with status " + std::to_string(status);
}

// What Command prints on its standard output; nothing where the account may run no command,
// or the command says more than kMaxQuotaOutputBytes or takes longer than kQuotaWait.
// Bound is the exchange's, renewed here.
std::optional<std::string> CommandOutput(TSftpConnection& link, TSftpBound& bound,
                                         const char* command, long replySeconds)
{
    bound.Renew(replySeconds);
    const std::unique_ptr<ssh_channel_struct, TFreeChannel> channel(ssh_channel_new(link.Ssh()));
    if (!channel || ssh_channel_open_session(channel.get()) != SSH_OK) {
        if (!link.ServerAnswered()) link.Fail("Opening a channel for a command");
        return std::nullopt;
    }
    if (ssh_channel_request_exec(channel.get(), command) != SSH_OK) {
        if (!link.ServerAnswered()) link.Fail("Running a command");
        return std::nullopt;
    }
    ssh_channel_send_eof(channel.get());
    std::string output;
    char buffer[4096];
    const auto giveUp = std::chrono::steady_clock::now() + kQuotaWait;
    while (!ssh_channel_is_eof(channel.get())) {
        if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        const int got =
            ssh_channel_read_timeout(channel.get(), buffer, sizeof buffer, 0, kReadStepMs);
        if (got == SSH_ERROR) link.Fail("Reading a command's answer");
        if (got > 0) output.append(buffer, size_t(got));
        if (output.size() > kMaxQuotaOutputBytes) return std::nullopt;
        // Its complaints are passed over, read so that they never hold the command up.
        if (ssh_channel_read_nonblocking(channel.get(), buffer, sizeof buffer, 1) == SSH_ERROR)
            link.Fail("Reading a command's answer");
    }
    return output;
}

} // namespace

TSftpLister::TSftpLister(TSftpLogin Login, TScanTimeouts Timeouts, const std::atomic<bool>* Stop,
                         std::shared_ptr<TQuotaQuestion> Quota)
    : Login(std::move(Login)), Timeouts(Timeouts), Stop(Stop), Quota(std::move(Quota))
{
}

TSftpLister::~TSftpLister() = default;

TSftpConnection& TSftpLister::Connection()
{
    if (Stop && Stop->load()) throw ESftpError(kScanAbortedText);
    // A connection that failed is replaced at the next listing, as a lost FTP login is.
    if (!Link || Link->Failed()) {
        Link.reset();
        Link = std::make_unique<TSftpConnection>(Login, Timeouts, Stop);
        EverLoggedIn = true;
    }
    return *Link;
}

// A folder in two round trips: the open, then reads sent together, more of them only while
// every one brought entries (a large folder in waves that grow). Whatever order the server answers
// them in, a read that finds the end was answered after every entry had gone out, so a wave with an
// end in it is the last. Links' targets are read in a wave too; the close is not waited for.
TListResult TSftpLister::List(const std::string& Folder, const TEntryEvent& OnEntry)
{
    TSftpConnection& link = Connection();
    TSftpBound bound(link.Watch(), Timeouts.Reply);
    constexpr std::string_view kSpaceExtension = "statvfs@openssh.com";
    const bool askQuota = Quota && Quota->Claim();
    std::optional<uint32_t> spaceAsked;
    if (askQuota && link.Offers(kSpaceExtension))
        spaceAsked = link.Send(kSftpExtended, SftpString(kSpaceExtension) + SftpString(Folder));
    const uint32_t openId = link.Send(kSftpOpenDir, SftpString(Folder));
    std::optional<TSiteQuota> disk;
    if (spaceAsked) {
        const TSftpReply space = link.Receive(*spaceAsked);
        if (space.Type == kSftpExtendedReply) disk = ReadFileSystemSpace(space.Body);
    }
    const TSftpReply opened = link.Receive(openId);
    if (opened.Type != kSftpHandle) return {Refusal(link, opened)};
    const auto handle = ReadHandle(opened.Body);
    if (!handle) link.NotSftp();
    const std::string handleField = SftpString(*handle);
    std::vector<TSftpEntry> links;
    std::string refusal;
    // A server that never says the folder has ended is held to what any listing may cost:
    // each entry counts as it is kept, a link's as soon as it waits for its target.
    size_t cost = 0;
    const auto charge = [&](size_t bytes) {
        cost += bytes;
        if (cost > kMaxListingBytes)
            throw ESftpError("The folder listing is larger than " +
                             std::to_string(kMaxListingBytes >> 20) + " MiB");
    };
    const auto handOn = [&](const TSftpEntry& entry, std::string_view name) {
        OnEntry({name, entry.Kind, entry.Kind == TEntryKind::Folder ? 0 : int64_t(entry.Size),
                 entry.HasTime, entry.Time});
    };
    std::vector<uint32_t> wave;
    for (bool atEnd = false; !atEnd;) {
        const size_t waveSize = wave.empty() ? kFirstWave : std::min(2 * wave.size(), kLargestWave);
        wave.clear();
        for (size_t i = 0; i < waveSize; ++i)
            wave.push_back(link.Send(kSftpReadDir, handleField));
        for (const uint32_t id : wave) {
            const TSftpReply reply = link.Receive(id);
            bound.Renew(Timeouts.Reply);
            if (reply.Type != kSftpName) {
                if (!atEnd) refusal = Refusal(link, reply, true);
                atEnd = true;
                continue;
            }
            const auto entries = ReadNames(reply.Body);
            if (!entries) link.NotSftp();
            for (const TSftpEntry& entry : *entries) {
                if (entry.Name.empty() || entry.Name == "." || entry.Name == "..") continue;
                charge(entry.Name.size() + sizeof(TSftpEntry));
                if (entry.Kind == TEntryKind::Link)
                    links.push_back(entry);
                else
                    handOn(entry, entry.Name);
            }
        }
    }
    link.Send(kSftpClose, handleField);
    if (askQuota) TellQuota(link, bound, disk);
    if (!refusal.empty()) return {refusal};
    // Links' targets in waves as large as the largest read's, each read as the next is asked.
    std::vector<uint32_t> targets;
    const auto askTarget = [&](size_t i) {
        targets.push_back(link.Send(kSftpReadLink, SftpString(InFolder(Folder, links[i].Name))));
    };
    for (size_t i = 0; i < std::min(links.size(), kLargestWave); ++i)
        askTarget(i);
    for (size_t i = 0; i < links.size(); ++i) {
        const TSftpReply reply = link.Receive(targets[i]);
        if (targets.size() < links.size()) askTarget(targets.size());
        bound.Renew(Timeouts.Reply);
        // A target the server will not read leaves the link named alone.
        const auto names = reply.Type == kSftpName ? ReadNames(reply.Body) : std::nullopt;
        const std::string target = names && !names->empty() ? names->front().Name : "";
        const std::string name = LinkName(links[i].Name, target);
        charge(name.size() - links[i].Name.size());
        handOn(links[i], name);
    }
    return {};
}

// The account's own quota where it may run "quota", which tells more than the file system's
// figures (its disk is shared); else those. The folder's entries have all been handed on.
void TSftpLister::TellQuota(TSftpConnection& Link, TSftpBound& Bound,
                            const std::optional<TSiteQuota>& Disk)
{
    const std::optional<std::string> output =
        CommandOutput(Link, Bound, kAccountQuotaCommand, Timeouts.Reply);
    if (const std::optional<TSiteQuota> account = output ? ReadAccountQuota(*output) : std::nullopt)
        Quota->Tell(*account);
    else if (Disk)
        Quota->Tell(*Disk);
}

TListResult TSftpLister::ListRecursive(const std::string& Folder, const TTreeEvents& Events)
{
    const auto command = FindCommand(Folder);
    if (!command) return {"The folder's name cannot be handed to find"};
    TSftpConnection& link = Connection();
    TSftpBound bound(link.Watch(), Timeouts.Reply);
    const std::unique_ptr<ssh_channel_struct, TFreeChannel> channel(ssh_channel_new(link.Ssh()));
    if (!channel || ssh_channel_open_session(channel.get()) != SSH_OK) {
        if (!link.ServerAnswered()) link.Fail("Opening a channel for find");
        return {"The server opens no channel for a command"};
    }
    if (ssh_channel_request_exec(channel.get(), command->c_str()) != SSH_OK) {
        if (!link.ServerAnswered()) link.Fail("Running find");
        return {"The server runs no command for this account"};
    }
    // A server that runs SFTP in place of every command would wait for input.
    ssh_channel_send_eof(channel.get());

    TFindListingReader reader(Events);
    std::string complaint;
    char buffer[64 * 1024];
    auto lastData = std::chrono::steady_clock::now();
    for (;;) {
        bound.Renew(Timeouts.Reply);
        const int got =
            ssh_channel_read_timeout(channel.get(), buffer, sizeof buffer, 0, kReadStepMs);
        if (got == SSH_ERROR) link.Fail("Reading find's answer");
        if (got > 0 && !reader.Feed(std::string_view(buffer, static_cast<size_t>(got))))
            return {reader.TooLarge() ? kFindAnswerTooLarge : kFindAnswerUnread};
        const int said = ssh_channel_read_nonblocking(channel.get(), buffer, sizeof buffer, 1);
        if (said == SSH_ERROR) link.Fail("Reading find's answer");
        if (said > 0 && complaint.size() < kMaxComplaintBytes)
            complaint.append(buffer, static_cast<size_t>(said));
        const auto now = std::chrono::steady_clock::now();
        if (got > 0 || said > 0) {
            lastData = now;
            continue;
        }
        if (ssh_channel_is_eof(channel.get())) break;
        if (Stop && Stop->load()) throw ESftpError(kScanAbortedText);
        if (now - lastData > std::chrono::seconds(Timeouts.Stall))
            return {ListingStalledText(Timeouts.Stall)};
    }
    const int status = ssh_channel_get_exit_status(channel.get());
    if (status != 0 || !complaint.empty()) return {FindComplaint(complaint, status)};
    if (!reader.Finish()) return {reader.TooLarge() ? kFindAnswerTooLarge : kFindAnswerUnread};
    return {};
}

TListerFactory SftpListerFactory(TSftpLogin Login, TScanTimeouts Timeouts,
                                 const std::atomic<bool>& Stop,
                                 std::function<void(const TSiteQuota&)> OnQuota)
{
    auto quota = std::make_shared<TQuotaQuestion>();
    quota->Tell = std::move(OnQuota);
    return [Login = std::move(Login), Timeouts, &Stop, quota]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TSftpLister>(Login, Timeouts, &Stop, quota);
    };
}
