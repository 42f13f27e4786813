// A site held in memory, for tests that need a tree but no server: each folder's listing lines,
// given in the scripted server's form ({"folders": {"/path/": {"lines": [...]}}}).
#pragma once

#include "FolderLister.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class TMemorySite {
public:
    // A folder's "list" text (e.g. "550 Permission denied") is the refusal of its listing. A
    // folder the script does not name is refused with "550 No such folder".
    explicit TMemorySite(const std::string& scriptJson);
    // Listers over this site, for TScanOptions::Lister. The site must outlive them.
    TListerFactory Listers() const;

    struct TFolder {
        std::vector<std::string> Lines;
        std::string Refusal;
    };
    std::map<std::string, TFolder> Folders; // by path ending in "/"

    // The folders listed so far, in the order their listings began, from any thread.
    std::vector<std::string> Listed() const;
    void NoteListed(const std::string& Folder) const;

private:
    mutable std::mutex ListedLock;
    mutable std::vector<std::string> ListedFolders;
};

class TFolderList;

// Scans the in-memory site of ScriptJson into Root from "/", through the engine's own walk.
void ScanMemorySite(const std::string& ScriptJson, TFolderList& Root);
