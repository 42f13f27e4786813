// How far a scan has come, as a record that each front end words and shows in its own way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct TScanProgress {
    std::string Folder; // the folder whose listing is starting, by its path on the site
    int64_t Files = 0;  // what the tree counts so far
    int64_t Folders = 0;
    double Bytes = 0;
};

// Called on the thread that runs the scan (the only one that changes the tree) as each
// folder's listing starts; a front end that shows it elsewhere keeps the latest record.
using TProgressEvent = std::function<void(const TScanProgress& Progress)>;
