// How far a scan has come, as a record that each front end words and shows in its own way.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct TScanProgress {
    std::string Folder; // the folder whose listing started last, by its path on the site
    int64_t Files = 0;  // every entry the tree holds so far, not only finished folders'
    int64_t Folders = 0;
    double Bytes = 0;
    bool operator==(const TScanProgress&) const = default;
};

// The entries the walk has added to the tree so far, counted as each is added. Only the thread
// that builds the tree writes them; a front end reads them from any thread at its own pace,
// so that a scan never reports per entry.
struct TScanCounters {
    std::atomic<int64_t> Files{0}; // files, links and other entries that are not folders
    std::atomic<int64_t> Folders{0};
    std::atomic<int64_t> Bytes{0};

    void Reset()
    {
        Files = 0;
        Folders = 0;
        Bytes = 0;
    }
    // The counts now, with the folder whose listing started last.
    TScanProgress Read(std::string Folder) const
    {
        return {std::move(Folder), Files.load(std::memory_order_relaxed),
                Folders.load(std::memory_order_relaxed),
                double(Bytes.load(std::memory_order_relaxed))};
    }
};

// Called on the thread that runs the scan (the only one that changes the tree) as each
// folder's listing starts; a front end that shows it elsewhere keeps the latest record.
using TProgressEvent = std::function<void(const TScanProgress& Progress)>;
