// A file replaced whole or not at all, for every saver of scans: the old file stays as it was
// until the new one is complete on disk, whatever stops the program or the disk on the way.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

// A file that could not be written; what() is the reason, as the system words it.
class EFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Has Write fill a temporary file in File's folder, syncs it to disk, renames it over File and
// syncs the folder, so that File is at every moment either the old file or the whole new one.
// The new file is readable by its owner only: a saved scan maps a site. On a failure (a stream
// that fails, a full disk, a folder that cannot be written, Write throwing) the temporary file
// is removed, File is left as it was, and EFileWriteError is thrown (or Write's own exception).
void WriteFileWhole(const std::string& File, const std::function<void(std::ostream&)>& Write);
