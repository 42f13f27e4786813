// SPDX-License-Identifier: GPL-3.0-or-later
// A scanned tree kept in a file, in ncdu's JSON export format (version 1.2), so that a scan can
// be looked at again, passed on, or opened in ncdu; and ncdu's exports read back into a tree.
#pragma once

#include "FolderTree.h"
#include "JsonText.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

// What the file says about itself, and the cluster size behind its disk sizes.
struct TSavedScanHeader {
    std::string ProgramName;
    std::string ProgramVersion;
    int64_t Timestamp = 0;     // Unix seconds
    double ClusterSize = 4096; // each file's disk size ("dsize") adds half a cluster
    // What the site said of the account's space when the scan was made, kept as "quota" with
    // the fields of orvanta-scan's JSON; ncdu passes over a key it does not know.
    std::optional<TSiteQuota> Quota = std::nullopt;
};

// A file that is not an ncdu export, or that this reader cannot take.
class ESavedScanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A link's st_mode as ncdu's extended export writes it: the type bits of a link, the
// permissions every link has. Without it, "notreg" says only that an entry is no regular file.
inline constexpr int64_t kSavedLinkMode = 0120777;
inline constexpr int64_t kSavedTypeBits = 0170000;

// A hard link's repeat, marked by a key of this program's own: its size of 0 is what the tree
// counts, not the file's, and ncdu's "hlnkc" would need the inode number, which the tree does
// not keep. ncdu passes over the key, and shows the repeat as an empty file.
inline constexpr const char* kSavedHardLinkKey = "hardlink";

// The text of the refusal that a folder marked "read_error" gets in a tree read back.
inline constexpr const char* kSavedReadError = "could not be read when the scan was made";

// Writes the tree below Root: a folder is an array of its info and its entries, a file an
// info object. The root's name is written as it was set; a folder whose ReadError says it was
// not read whole carries "read_error"; an entry with a time of last change carries it as
// "mtime". Names are written as UTF-8. An entry that is not a regular file is marked "notreg",
// as ncdu marks one, and a link also carries a link's "mode", as ncdu's extended export does.
// A hard link's repeat carries kSavedHardLinkKey, with no size on disk.
void WriteSavedScan(std::ostream& Out, const TFolderList& Root, const TSavedScanHeader& Header);

// A saved scan read and checked to its end, each folder's entries waiting for the walk that
// builds its tree: about as much memory as that tree, not the whole file's. Move only.
class TSavedScan {
public:
    TSavedScan();
    TSavedScan(TSavedScan&&) noexcept;
    TSavedScan& operator=(TSavedScan&&) noexcept;
    ~TSavedScan();
    struct TFolders; // the folders read, as the reader keeps them
    // The header's "quota", where the file holds one that reads as the scan's JSON writes it.
    const std::optional<TSiteQuota>& Quota() const { return SiteQuota; }

private:
    friend TSavedScan ParseSavedScan(QIODevice& In);
    friend void BuildSavedTree(TSavedScan Scan, TFolderList& Root);
    std::string RootName;
    std::unique_ptr<TFolders> Folders;
    std::optional<TSiteQuota> SiteQuota;
};

// The quota a saved scan's header holds, read without reading past the header; none without
// one, or where the file is no saved scan or its quota is none the scan could have read.
std::optional<TSiteQuota> ReadSavedScanQuota(QIODevice& In);
// Reads a saved scan from In as it comes, to its end, without building its tree. Throws
// ESavedScanError when In is not an ncdu export, is nested too deeply for a JSON reader, or
// holds what no scan makes: a size that is not a whole number from 0 to 2^63 - 1, a folder
// named "." or "..", or a top folder marked "read_error" with no entries. Its text names the
// entry by its path in the file ("/srv/a: asize -5 is not a size"). Every entry is checked,
// also in folders the walk never enters.
TSavedScan ParseSavedScan(QIODevice& In);

// Makes Root the tree of Scan, built by the same walk as a scan (".." first in every child
// list, entries sorted as a scan sorts them, folder totals the sums of their entries); each
// folder's entries are freed as the walk takes them. A file's size is its "asize"; a folder's
// own size is left out, as a listing gives none. A folder marked "read_error" with no entries
// gets a ReadError with kSavedReadError; one with entries keeps them and counts one unread
// line. "notreg" makes an entry a link where its "mode" says so, else an entry of another
// kind; "mtime" is its time of last change. A file marked kSavedHardLinkKey is a hard link's
// repeat; so is one that ncdu marks "hlnkc" with the device ("dev", else its folder's) and
// inode ("ino") of a file met before it in the file. A folder deeper than kMaxFolderDepth, or one
// whose name could change a path, is marked as a scan marks it; an element that is neither a
// folder nor a named object counts as an unread line.
void BuildSavedTree(TSavedScan Scan, TFolderList& Root);

// Both of the above: Root is left as it was when In is refused. Returns the header's quota.
std::optional<TSiteQuota> ReadSavedScan(QIODevice& In, TFolderList& Root);
// The same for a saved scan held in memory.
std::optional<TSiteQuota> ReadSavedScan(const QByteArray& Json, TFolderList& Root);
