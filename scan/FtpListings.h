// The folder listings on a logged-in connection: LIST over a data connection, and "STAT ." on
// the control connection itself once a server has shown that it answers with the same lines.
#pragma once

#include "FolderLister.h"
#include "FtpSession.h"

#include <optional>
#include <string>
#include <string_view>

// Uses the session's connection; keeps what the listings have learnt about the server and
// what they have set on the connection since its login.
class TFtpListings {
public:
    using TLineEvent = TFolderLister::TLineEvent;

    // With StatListing, "STAT ." is tried on the first folder that LIST shows to hold lines.
    TFtpListings(TFtpSession& Session, bool StatListing)
        : Session(Session), Control(Session.Control()),
          StatListing(StatListing ? TStatListing::Untried : TStatListing::Refused)
    {
    }

    // Call after each login: a fresh connection is in the login folder, with no type set.
    void OnLogin();
    // Whether a CWD has taken the connection away from the login folder.
    bool LeftLoginFolder() const { return ChangedFolder; }

    // Changes to Folder exactly as given and lists it with Command ("LIST" or "LIST -R"), or
    // with STAT where the server has earned it. A refusal of the folder, its data connection
    // or its listing is the result's; throws EFtpError, or TDropped for a connection lost
    // while idle.
    TListResult List(const char* command, const std::string& folder, const TLineEvent& onLine);

private:
    // A STAT listing's reply code, or nothing when the answer was no listing.
    struct TStatAnswer {
        std::optional<int> Code;
        std::string Refusal; // the refused change of folder
    };

    TListResult Exchange(const char* command, const std::string& folder, const TLineEvent& onLine);
    TListResult TransferListing(const char* command, int port, const TLineEvent& onLine);
    std::string ChangeFolderCommands(const std::string& folder) const;
    // The first refusal among the replies, or "" when the folder was entered.
    std::string ReadChangeFolderReplies(const std::string& folder);
    TStatAnswer StatExchange(const std::string& folder, int expectedCode, const TLineEvent& onLine);
    TListResult ListAndTryStat(const std::string& folder, const TLineEvent& onLine);

    TFtpSession& Session;
    TFtpControl& Control;       // the session's
    bool ChangedFolder = false; // a CWD has taken the connection away from the login folder
    bool TypeSet = false;
    bool EpsvRefused = false; // the server wants PASV: ask for it first from then on
    // Whether "STAT ." answers with the same lines as LIST here: it then lists a folder in one
    // round trip on the control connection, without a data connection.
    enum class TStatListing { Untried, Trusted, Refused } StatListing;
    int StatCode = 0; // the reply code of a trusted STAT listing
};
