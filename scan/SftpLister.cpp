// TSftpLister; see SftpLister.h.
#include "SftpLister.h"

#include "FtpError.h"
#include "SftpConnection.h"
#include "SftpEntryLine.h"
#include "SftpError.h"
#include "SftpFindListing.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <chrono>

namespace {

constexpr int kReadStepMs = 50;             // a wait for find's output, between looks at the clock
constexpr size_t kMaxComplaintBytes = 1024; // of find's standard error, kept for the refusal

struct TCloseDir {
    void operator()(sftp_dir_struct* Dir) const { sftp_closedir(Dir); }
};
struct TFreeAttributes {
    void operator()(sftp_attributes_struct* Attributes) const { sftp_attributes_free(Attributes); }
};
struct TFreeChannel {
    void operator()(ssh_channel_struct* Channel) const
    {
        ssh_channel_close(Channel);
        ssh_channel_free(Channel);
    }
};

// Anything that is neither a folder nor a link, including a type the server leaves unknown, is
// listed as a file.
TSftpEntryKind KindOf(const sftp_attributes_struct& entry)
{
    switch (entry.type) {
    case SSH_FILEXFER_TYPE_DIRECTORY:
        return TSftpEntryKind::Folder;
    case SSH_FILEXFER_TYPE_SYMLINK:
        return TSftpEntryKind::Link;
    default:
        return TSftpEntryKind::File;
    }
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    // "/" and "a" give "/a", "/pub" and "a" give "/pub/a", and an empty folder leaves the bare
    // name.
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The first line of what find said on its standard error, or its exit status.
std::string FindComplaint(const std::string& complaint, int status)
{
    // Output that begins with a line break has an empty first line and so falls back to the
    // status.
    const std::string first = complaint.substr(0, complaint.find('\n'));
    if (!first.empty()) return first;
    return "find ended with status " + std::to_string(status);
}

} // namespace

TSftpLister::TSftpLister(TSftpLogin Login, TFtpTimeouts Timeouts, const std::atomic<bool>* Stop)
    : Login(std::move(Login)), Timeouts(Timeouts), Stop(Stop)
{
}

TSftpLister::~TSftpLister() = default;

// Connects on first use, so building a lister costs no login. The reference holds until a later
// call replaces a failed connection.
TSftpConnection& TSftpLister::Connection()
{
    if (Stop && Stop->load()) throw ESftpError(kScanAbortedText);
    // A connection that failed is replaced at the next listing, as a lost FTP login is.
    if (!Link || Link->Failed()) {
        // The old connection is gone before the new one is made. If the login throws, Link stays
        // empty and the next listing tries again.
        Link.reset();
        Link = std::make_unique<TSftpConnection>(Login, Timeouts, Stop);
        EverLoggedIn = true;
    }
    return *Link;
}

// Passes each entry on as soon as it is read, so the caller may already hold lines when a refusal
// comes back. A refusal by the server is returned as text and leaves the connection usable; a lost
// connection throws through Fail.
TListResult TSftpLister::List(const std::string& Folder, const TLineEvent& OnLine)
{
    TSftpConnection& link = Connection();
    sftp_session sftp = link.Sftp();
    TSftpBound bound(link.Watch(), Timeouts.Reply);
    // Declared after the bound, so the handle is closed while the bound still exists.
    const std::unique_ptr<sftp_dir_struct, TCloseDir> dir(sftp_opendir(sftp, Folder.c_str()));
    if (!dir) {
        if (!link.ServerAnswered()) link.Fail("Opening " + Folder);
        return {link.ServerReason()};
    }
    for (;;) {
        // Renewed for each entry: the limit applies to one step, not to the whole of a large
        // folder.
        bound.Renew(Timeouts.Reply);
        const std::unique_ptr<sftp_attributes_struct, TFreeAttributes> entry(
            sftp_readdir(sftp, dir.get()));
        // A null entry means either the end of the folder or an error; the check after the loop
        // tells them apart.
        if (!entry) break;
        const std::string name = entry->name ? entry->name : "";
        if (name.empty() || name == "." || name == "..") continue;
        const TSftpEntryKind kind = KindOf(*entry);
        std::string target;
        if (kind == TSftpEntryKind::Link) {
            // A link whose target the server refuses to tell is still listed, with an empty
            // target; only a broken connection ends the listing here.
            char* read = sftp_readlink(sftp, InFolder(Folder, name).c_str());
            if (read)
                target = read;
            else if (!link.ServerAnswered())
                link.Fail("Reading the link " + name);
            ssh_string_free_char(read);
        }
        OnLine(SftpEntryLine(kind, entry->size, name, target));
    }
    if (!sftp_dir_eof(dir.get())) {
        if (!link.ServerAnswered()) link.Fail("Listing " + Folder);
        return {link.ServerReason()};
    }
    return {};
}

// Runs one find command over the SSH session instead of opening every folder by SFTP. A returned
// text means this way gave no complete listing, even if lines have already reached OnLine.
TListResult TSftpLister::ListRecursive(const std::string& Folder, const TLineEvent& OnLine)
{
    const auto command = FindCommand(Folder);
    if (!command) return {"The folder's name cannot be handed to find"};
    TSftpConnection& link = Connection();
    TSftpBound bound(link.Watch(), Timeouts.Reply);
    // The channel is freed before the bound, so closing it also happens while the bound exists.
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

    TFindListingReader reader(OnLine);
    std::string complaint;
    char buffer[64 * 1024];
    auto lastData = std::chrono::steady_clock::now();
    for (;;) {
        bound.Renew(Timeouts.Reply);
        // Waits briefly for standard output, then looks at standard error without waiting, so
        // neither stream can fill up unread and block find.
        const int got =
            ssh_channel_read_timeout(channel.get(), buffer, sizeof buffer, 0, kReadStepMs);
        if (got == SSH_ERROR) link.Fail("Reading find's answer");
        if (got > 0) reader.Feed(std::string_view(buffer, static_cast<size_t>(got)));
        const int said = ssh_channel_read_nonblocking(channel.get(), buffer, sizeof buffer, 1);
        if (said == SSH_ERROR) link.Fail("Reading find's answer");
        // Once enough is kept, further complaints are still read but dropped.
        if (said > 0 && complaint.size() < kMaxComplaintBytes)
            complaint.append(buffer, static_cast<size_t>(said));
        const auto now = std::chrono::steady_clock::now();
        // The end is looked for only after a round that brought nothing, so data still queued is
        // read first.
        if (got > 0 || said > 0) {
            lastData = now;
            continue;
        }
        if (ssh_channel_is_eof(channel.get())) break;
        if (Stop && Stop->load()) throw ESftpError(kScanAbortedText);
        // Silence on both streams is what counts, not the total time: a long listing may run on as
        // long as something keeps arriving.
        if (now - lastData > std::chrono::seconds(Timeouts.Stall))
            return {ListingStalledText(Timeouts.Stall)};
    }
    const int status = ssh_channel_get_exit_status(channel.get());
    // A complaint spoils the listing even with status 0, since find may have skipped folders.
    if (status != 0 || !complaint.empty()) return {FindComplaint(complaint, status)};
    if (!reader.Finish()) return {"find's answer could not be read"};
    return {};
}

TListerFactory SftpListerFactory(TSftpLogin Login, TFtpTimeouts Timeouts,
                                 const std::atomic<bool>& Stop)
{
    // Each lister gets its own copy of the login, but all share the one stop flag, which must
    // outlive the factory and its listers.
    return [Login = std::move(Login), Timeouts, &Stop]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TSftpLister>(Login, Timeouts, &Stop);
    };
}
