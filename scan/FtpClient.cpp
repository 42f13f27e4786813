// TFtpClient: one session (curl's login and the connection it hands over) and the listings on
// it, with the rule for when a listing logs in again.
#include "FtpClient.h"

#include "FtpListings.h"
#include "FtpSession.h"

namespace {

// How long the end of a scan waits for the server to answer QUIT.
constexpr auto kGoodbyeWait = std::chrono::seconds(2);

} // namespace

struct TFtpClient::Impl {
    TFtpSession Session;
    TFtpListings Listings;

    Impl(TFtpLogin login, TFtpTimeouts timeouts, const std::atomic<bool>* abort, bool statListing)
        : Session(std::move(login), timeouts, abort), Listings(Session, statListing)
    {
    }
};

TFtpClient::TFtpClient(TFtpLogin login, TFtpTimeouts timeouts, const std::atomic<bool>* Abort,
                       bool StatListing)
    : Inner(std::make_unique<Impl>(std::move(login), timeouts, Abort, StatListing))
{
}

// Says goodbye on a connection that is in step, waiting a moment for the answer.
TFtpClient::~TFtpClient()
{
    TFtpControl& control = Inner->Session.Control();
    if (!control.IsOpen() || control.IsAborted()) return;
    const auto deadline = TClock::now() + kGoodbyeWait;
    try {
        if (SendAll(control.Socket(), "QUIT\r\n", deadline, control.Abort())) {
            pollfd fd{control.Socket(), POLLIN, 0};
            while (!control.NextReply() && WaitReady(&fd, 1, deadline, control.Abort()) &&
                   control.Receive()) {
            }
        }
    } catch (const EFtpError&) {
        // aborted meanwhile: leave at once
    }
    Inner->Session.Disconnect();
}

TListResult TFtpClient::List(const std::string& folder, const TLineEvent& onLine)
{
    return ListWith("LIST", folder, onLine);
}

TListResult TFtpClient::ListRecursive(const std::string& folder, const TLineEvent& onLine)
{
    return ListWith("LIST -R", folder, onLine);
}

bool TFtpClient::HasLoggedIn() const { return Inner->Session.HasLoggedIn(); }

TListResult TFtpClient::ListWith(const char* command, const std::string& folder,
                                 const TLineEvent& onLine)
{
    CheckCommandText("A folder path", folder);
    if (!IsSendableName(folder)) throw EFtpError("A folder path must not hold control characters");
    if (folder.empty()) throw EFtpError("A folder path must not be empty");
    TFtpSession& Session = Inner->Session;
    TFtpListings& Listings = Inner->Listings;
    // Without the login folder's name, a relative path is right only from the login folder.
    if (folder.front() != '/' && Session.EntryPath().empty() && Listings.LeftLoginFolder())
        Session.Disconnect();
    bool reused = Session.IsConnected();
    bool repeated = false;
    bool handedOn = false; // a line of this listing went out: it cannot be listed again
    const TLineEvent countedLine = [&](std::string_view line) {
        handedOn = true;
        onLine(line);
    };
    while (true) {
        if (!Session.IsConnected()) {
            Session.Connect();
            Listings.OnLogin();
        }
        try {
            return Listings.List(command, folder, countedLine);
        } catch (const TOutOfStep& step) {
            Session.Disconnect();
            // Replies and commands came apart: a fresh login puts them in step again, and the
            // folder is listed once more.
            if (repeated || handedOn)
                throw EFtpError("The server's replies do not answer the commands sent: " +
                                step.Line);
            repeated = true;
        } catch (const TDropped&) {
            Session.Disconnect();
            // A server may drop a connection that sat idle between two folders: log in again
            // once, since nothing of this listing has been handed on yet.
            if (!reused) throw EFtpError(kConnectionClosedText);
            reused = false;
        } catch (...) {
            Session.Disconnect(); // mid-exchange: the connection's state is unknown
            throw;
        }
    }
}
