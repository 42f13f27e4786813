// One page of a ListObjectsV2 answer, read with expat as its bytes come in, or the service's
// <Error> document in its place. No entity is ever loaded: the answer is the service's data,
// and a document type in it is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TS3Object {
    std::string Key;
    int64_t Size = 0;
    bool HasTime = false;
    int64_t Time = 0; // LastModified, seconds since 1970 UTC
};

struct TS3Page {
    std::vector<TS3Object> Objects;
    std::vector<std::string> Prefixes; // CommonPrefixes, with a delimiter
    bool Truncated = false;
    std::string NextToken;
    std::string ErrorCode; // an <Error> answer's Code and Message; empty for a listing
    std::string ErrorMessage;
};

class TS3PageReader {
public:
    TS3PageReader();
    ~TS3PageReader();
    TS3PageReader(const TS3PageReader&) = delete;
    TS3PageReader& operator=(const TS3PageReader&) = delete;

    // Reads the next bytes of the answer; false once it cannot be read, Fault() saying why.
    bool Feed(const char* Bytes, size_t Size);
    // The page, once every byte is in; false (Fault() set) when it is not a whole listing or
    // error document. Keys of an answer in "url" encoding are decoded here.
    bool Finish(TS3Page& Page);
    const std::string& Fault() const { return Problem; }

private:
    std::string ParseError() const;

    struct TState;
    std::unique_ptr<TState> State;
    std::string Problem;
};
