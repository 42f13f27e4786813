// Two scans of one site with known changes between them, as in-memory sites: a grown file, a
// grown folder, a new folder, a gone folder, a folder unreadable in the newer scan and one
// unreadable in the older.
#pragma once

#include "FolderTree.h"
#include "MemorySite.h"
#include "ScanFixture.h"

#include <memory>

// Earlier: a.txt 100, b.txt 3000, /old (x 500), /photos (p1 1000), /private (s 10),
//          /logs refused.
inline constexpr char kOlderSite[] = R"({"folders": {
    "/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt",
                    "-rw-r--r-- 1 o g 3000 Jan 1 2000 b.txt",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 old",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 photos",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 private",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 logs"]},
    "/old/": {"lines": ["-rw-r--r-- 1 o g 500 Jan 1 2000 x"]},
    "/photos/": {"lines": ["-rw-r--r-- 1 o g 1000 Jan 1 2000 p1"]},
    "/private/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 s"]},
    "/logs/": {"list": "550 Permission denied"}}})";

// Later: b.txt grew by 1000, /photos by p2 (2000), /new (n 700) came, /old went, /private is
// refused, /logs (l 40) could be read.
inline constexpr char kNewerSite[] = R"({"folders": {
    "/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt",
                    "-rw-r--r-- 1 o g 4000 Jan 1 2000 b.txt",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 new",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 photos",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 private",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 logs"]},
    "/new/": {"lines": ["-rw-r--r-- 1 o g 700 Jan 1 2000 n"]},
    "/photos/": {"lines": ["-rw-r--r-- 1 o g 1000 Jan 1 2000 p1",
                           "-rw-r--r-- 1 o g 2000 Jan 1 2000 p2"]},
    "/private/": {"list": "550 Permission denied"},
    "/logs/": {"lines": ["-rw-r--r-- 1 o g 40 Jan 1 2000 l"]}}})";

// The subfolder of Folder with that name ("/photos"), or none.
inline const TFolderList* Subfolder(const TFolderList& Folder, std::string_view Name)
{
    for (size_t i = 0; i < Folder.Count(); ++i)
        if (Folder.Strings(i) == Name) return Folder.Objects(i)->ChildList();
    return nullptr;
}
