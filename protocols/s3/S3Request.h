// One ListObjectsV2 request stream of a prefix: a curl handle, kept for its pages so that its
// connection stays open, that asks for a page, signs it with AWS Signature Version 4 and reads
// the answer as it arrives. Used alone (List) or on a curl multi handle beside others.
#pragma once

#include "FtpTls.h"
#include "S3Config.h"
#include "S3PageReader.h"
#include "ScanTimeouts.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

// What a page request came to, where it did not end the scan.
struct TS3Answer {
    enum { Page, Refused, Unreadable } Outcome = Page;
    TS3Page Listed;   // for a page
    std::string Text; // why the prefix was refused or its answer could not be read
};

class TS3Request {
public:
    // Stop, when given, cuts a transfer short.
    TS3Request(const TS3Config& Config, TScanTimeouts Timeouts, const std::atomic<bool>* Stop);
    ~TS3Request();
    TS3Request(const TS3Request&) = delete;
    TS3Request& operator=(const TS3Request&) = delete;

    // Sets the handle up for the first page of Prefix's keys, each folder's own with Delimited.
    void Begin(const std::string& Prefix, bool Delimited);
    // Sets it up for the page after Token.
    void Continue(const std::string& Token);
    // Asks for the page set up, waiting for its answer (not on a multi handle).
    TS3Answer Perform();
    // The answer, once curl has finished the transfer with Code. Throws ES3Error for what ends
    // the scan: a refused key or signature, an expired token, an unknown bucket, a service that
    // cannot be reached or fails; ECertificateError for a certificate not trusted.
    TS3Answer Finish(CURLcode Code);

    CURL* Handle() const { return Curl.get(); }
    const std::string& Prefix() const { return ListedPrefix; }

private:
    void Prepare(); // the URL and the reader of the page set up
    [[noreturn]] void Fail(const std::string& Why) const;
    static size_t OnData(char* Bytes, size_t Size, size_t Count, void* Self);
    static int OnProgress(void* Self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    const TS3Config& Config;
    const std::atomic<bool>* const Stop;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> Curl;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> Headers;
    std::optional<TCertificateCheck> Certificate;
    std::unique_ptr<TS3PageReader> Reader;
    std::string ListedPrefix;
    bool Delimited = false;
    std::string Token;
    std::string Url;
    char ErrorText[CURL_ERROR_SIZE] = {};
};
