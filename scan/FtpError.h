// The error every part of the FTP client throws, and the failure texts that more than one part
// reports, written once so that they read the same wherever they come from.
#pragma once

#include "ScanError.h"

#include <string>

// Any failure of the connection, the login or a change of folder. The message is the
// server's reply line where the server refused something, else a text of our own.
class EFtpError : public EScanError {
public:
    using EScanError::EScanError;
};

// The server's TLS certificate is not one the scan may trust (self-signed, expired, issued for
// another name, or not the one trusted); its fingerprint is that of the certificate as sent.
class ECertificateError : public ETrustError {
public:
    ECertificateError(const std::string& Message, std::string Fingerprint)
        : ETrustError(Message, TKey::Certificate, std::move(Fingerprint), false)
    {
    }
};

inline constexpr const char* kScanAbortedText = "The scan was aborted";
inline constexpr const char* kConnectionFailedText = "Connection Failed";
inline constexpr const char* kHostLookupFailedText = "Host Lookup Failed";
inline constexpr const char* kConnectionClosedText = "The server closed the connection";

// A wait's bound as it ends a message: " (60 s)".
inline std::string SecondsText(long seconds) { return " (" + std::to_string(seconds) + " s)"; }

// A listing, on a data connection or in a STAT reply, that delivered nothing for Seconds.
inline std::string ListingStalledText(long seconds)
{
    return "The folder listing stalled (no data for " + std::to_string(seconds) + " s)";
}
