// Helpers for the scan tests: sites on disk, scripted servers, and a compact text of a tree.
#pragma once

#include "FolderTree.h"
#include "FtpLogin.h"
#include "ServerProcess.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    // Creates a file of `size` bytes (sparse) or, for a name ending in "/", a folder.
    void Add(const std::string& relative, long long size = 0) const;

private:
    std::string path_;
};

// The whole of a file's bytes; "" for one that cannot be read.
std::string ReadWholeFile(const std::string& Path);

// a.txt (10 bytes), b.txt (20), x/c.txt (5) and the empty folder x/y.
void AddExampleTree(const TempDir& site);
// Files of several hard links: "three" (1000 bytes) also named "three again" and "d2/three",
// "d1/two" (200) also "d2/two", and "one" (7) of one link alone: 1207 bytes counted once.
void AddHardLinkedTree(const TempDir& site);
// Gives every entry of the site one time long past (2020-01-15 00:00 UTC), which every server
// lists with its year, so that every protocol gives the same seconds. AddExampleTree does it.
void DateLongPast(const TempDir& site);

// pyftpdlib serving `root` to anonymous users, or to `user` alone.
std::unique_ptr<ServerProcess> StartPyftpd(const std::string& root, const std::string& user = "",
                                           const std::string& password = "");

// pure-ftpd serving `root` to `user`, or nothing where it cannot run here (it needs root).
// Arguments go to its script (tests/support/pureftpd_server.py): "--stock-limits", TLS.
std::unique_ptr<ServerProcess> StartPureFtpd(const std::string& root, const std::string& user,
                                             const std::string& password,
                                             const std::vector<std::string>& Arguments = {});

// vsftpd serving `root` to anonymous users with its stock behaviour, or nothing where it cannot
// run here (it needs root and its unpacked package). TlsArguments go to its script.
std::unique_ptr<ServerProcess> StartVsftpd(const std::string& root,
                                           const std::vector<std::string>& TlsArguments = {});

// proftpd serving `root` to anonymous users with its stock behaviour, or nothing where it
// cannot run here (it needs root and its unpacked package). Arguments go to its script
// (tests/support/proftpd_server.py): "--quota LIMIT USED".
std::unique_ptr<ServerProcess> StartProftpd(const std::string& root,
                                            const std::vector<std::string>& Arguments = {});

// The scripted server running `scriptJson`; its received commands go to CommandLog().
class ScriptedServer {
public:
    explicit ScriptedServer(const std::string& scriptJson);
    std::string Site() const { return process_->Site(); }
    std::string CommandLog() const; // the commands received, one per line

private:
    TempDir dir_;
    std::unique_ptr<ServerProcess> process_;
};

// A root list ready to scan `site` anonymously, with short waits, collecting progress texts.
struct ScanRun {
    explicit ScanRun(const std::string& site, const std::string& startDir = "/");
    // Scans with the options' lister, else with FTP clients of the login.
    void Scan();
    TFolderList root{nullptr, ""};
    TFtpLogin login;
    TScanOptions options; // with short waits
    std::vector<std::string> progress;
    std::atomic<bool> stop{false};
};

// "name=size/files" per entry, subfolders followed by their list in brackets; a folder not
// read whole carries its "<error>" and "<N unread>" lines before its list.
std::string TreeText(const TFolderList& list);

// Where a list breaks the rules every scanned tree keeps (totals are the sums of the entries,
// back links point home, folders and only folders are of the folder kind), or "" when nothing
// does.
std::string InvariantViolation(const TFolderList& list);

// The paths below `list` of the entries marked as hard links' repeats ("/d/name"), sorted.
std::vector<std::string> HardLinkRepeats(const TFolderList& list);
