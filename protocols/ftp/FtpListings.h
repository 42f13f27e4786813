// The folder listings on a logged-in connection: LIST over a data connection ("LIST -a" where it
// adds only the dot-files that LIST leaves out), and "STAT ." on the control connection itself
// once a server has shown that it answers with the same lines, with the commands of many
// folders sent together once it has shown that it answers them in order.
#pragma once

#include "FolderLister.h"
#include "FtpListingDigest.h"
#include "FtpSession.h"
#include "ServerTraits.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A listing refused with 425, the server having failed to open its data connection: a passing
// failure, worth one more try on a fresh connection before the folder is taken as unreadable.
struct TDataRefused {
    std::string Line;
};

enum class TListingKind {
    Folder, // the folder's own entries
    Tree,   // the whole tree below it, in one answer ("LIST -R")
};

// Uses the session's connection; keeps what it has set on the connection since its login, and
// what it learns about the server in Traits.
class TFtpListings {
public:
    // Unless Traits says how STAT answers, "STAT ." is tried on the first folder that LIST
    // shows to hold lines.
    TFtpListings(TFtpSession& Session, std::shared_ptr<TServerTraits> Traits)
        : Session(Session), Control(Session.Control()), Traits(std::move(Traits))
    {
    }

    using TBatchDoneEvent = TFolderLister::TBatchDoneEvent;

    // Call after each login: a fresh connection is in the login folder, with no type set.
    void OnLogin();
    // Whether a CWD has taken the connection away from the login folder.
    bool LeftLoginFolder() const { return ChangedFolder; }

    // Changes to Folder exactly as given and lists it over a data connection, or with STAT
    // where the server has earned it. A refusal of the folder, its data port or its listing
    // is the result's, but a listing refused with 425 throws TDataRefused; a closing reply
    // that says the server cut the listing short is the result's CutShort. Throws EFtpError
    // (EConnectionLost for a connection lost during the exchange), or TDropped for one lost
    // while idle. With Next, a folder listed over data sends Next's commands as soon as its
    // data has all arrived, before its closing reply is read: the next listing must then be
    // of Next.
    TListResult List(TListingKind kind, const std::string& folder, const TLineEvent& onLine,
                     const std::string* next = nullptr);
    // Whether the commands of a listing are out for a folder other than Folder.
    bool PreparedForOther(const std::string& folder) const
    {
        return !Prepared.empty() && Prepared != folder;
    }

    // How many folders ListPipelined takes now; 0 while folders go one at a time here.
    size_t PipelineLimit() const;
    // Whether folders are listed over data connections, STAT having shown no listing here.
    bool ListsOverData() const { return Traits->StatListing == TServerTraits::Refused; }
    // Sends "CWD <absolute path>" and "STAT ." for every folder not Done at once and reads the
    // answers in order, marking each folder done as its listing is handed on. The first time
    // on a connection it checks the answers against a folder listed alone. The folders left
    // are for List, one at a time (a server that lost the order or a command has its
    // connection dropped first).
    void ListPipelined(const std::vector<std::string>& folders, std::vector<bool>& done,
                       const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone);
    // Checks the STAT answers that ListPipelined kept as samples, each against a listing over
    // data, once no answer is outstanding; throws EListingsDisagree as a STAT listing does.
    // Kept until checked: a connection lost in between leaves them for the next one.
    void CheckStatSamples();
    bool HasStatSamples() const { return !Samples.empty(); }

private:
    // A STAT listing's reply code, or nothing when the answer was no listing.
    struct TStatAnswer {
        std::optional<int> Code;
        std::string Refusal; // the refused change of folder
    };

    // One folder's answer to the pipelined commands, held until it is known to be whole.
    struct TPipelinedAnswer {
        bool Listing = false; // a refusal of the folder, or its listing
        TListResult Result;
        std::vector<std::string> Lines;
    };

    TListResult Exchange(const char* command, const std::string& folder, const TLineEvent& onLine,
                         const std::string* next);
    void ReadQuotaAnswers();
    const char* DataCommand(TListingKind kind) const;
    const char* StatCommand() const;
    TListResult TransferListing(const char* command, int port, const TLineEvent& onLine,
                                const std::string* next);
    std::string ListingCommands(const std::string& folder) const;
    std::string ChangeFolderCommands(const std::string& folder) const;
    bool KnowsLoginFolder() const; // by an absolute path
    // Folder from the root; a relative one needs KnowsLoginFolder.
    std::string AbsolutePath(const std::string& folder) const;
    // The first refusal among the replies, or "" when the folder was entered.
    std::string ReadChangeFolderReplies(const std::string& folder);
    TStatAnswer StatExchange(const std::string& folder, const char* command, int expectedCode,
                             const TLineEvent& onLine);
    // A trusted STAT listing, whose lines go on only once they are known to be whole.
    TListResult ListWithStat(const std::string& folder, const TLineEvent& onLine);
    // How long a STAT answer may be before it may have been cut short where LIST would go on.
    size_t StatDoubtedFrom() const;
    // Lists over data a folder whose STAT answer of StatLines lines is in doubt, and learns
    // from the two how far STAT answers can be trusted.
    TListResult ListAfterDoubtedStat(const std::string& folder, size_t statLines,
                                     const TLineEvent& onLine);
    // Whether this folder's STAT answer is to be checked against the listing over data.
    bool StatSampleDue();
    // Lists Folder over data and throws EListingsDisagree when STAT gave other entries.
    void CheckStatSample(const std::string& folder, const TListingDigest& stated);
    // Reads a STAT answer to its end; its code when Wanted and it holds a listing. A stall of
    // StallSeconds (by default the connection's bound) throws EFtpError.
    std::optional<int> ReadStatAnswer(bool wanted, int expectedCode, const TLineEvent& onLine,
                                      long stallSeconds = 0);
    TListResult ListAndTryOthers(const std::string& folder, const TLineEvent& onLine);
    template <class TCheck> bool Trying(const TCheck& Check);
    bool ShowsDotFiles(const std::string& folder, const TListingDigest& all);
    std::optional<bool> LearnFromSubfolder(const std::string& folder);
    bool ListsTree(const std::string& folder);
    void TryStat(const std::string& folder, const TListingDigest& reference, bool withAll);
    void SendPipelined(const std::vector<std::string>& folders, const std::vector<size_t>& which);
    TPipelinedAnswer ReadPipelinedAnswer(const std::string& folder);
    void ProbePipelining(const std::vector<std::string>& folders, std::vector<bool>& done,
                         const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone);
    void GiveUpPipelining();
    void Deliver(const std::vector<std::string>& folders, size_t index,
                 const TPipelinedAnswer& answer, std::vector<bool>& done,
                 const TBatchLineEvent& onLine, const TBatchDoneEvent& onDone);

    TFtpSession& Session;
    TFtpControl& Control;       // the session's
    bool ChangedFolder = false; // a CWD has taken the connection away from the login folder
    bool TypeSet = false;
    bool EpsvRefused = false; // the server wants PASV: ask for it first from then on
    const std::shared_ptr<TServerTraits> Traits;
    std::string Prepared; // the folder whose listing commands are out ahead of their turn
    // Folders whose STAT answer, this many lines long, may have been cut: listed over data.
    std::map<std::string, size_t> DoubtedStat;
    // Folders answered together whose STAT answers are to be checked once all are read, by
    // their paths as listed.
    std::vector<std::pair<std::string, TListingDigest>> Samples;
};
