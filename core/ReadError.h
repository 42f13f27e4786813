// What kept a folder's listing from being read whole.
#pragma once

#include <cstdint>
#include <string>

struct TReadError {
    std::string Error;        // the server's refusal of the folder, or "too deep"; else empty
    uint32_t UnreadLines = 0; // listing lines that could not be read
    // The server ended the listing before its end: Error holds its words, and the entries it
    // sent are in the tree.
    bool CutShort = false;
};
