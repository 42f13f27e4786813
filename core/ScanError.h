// The errors that end a scan, whatever the protocol: one base for the front ends to catch, and
// one for a server key that nothing vouches for, which the user may be asked to trust; and the
// failure texts of more than one protocol, written once so that they read the same everywhere.
#pragma once

#include <stdexcept>
#include <string>

// Any failure that ends a scan; the message says what failed and, where the site refused
// something, gives the site's reply.
class EScanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server showed a key that the scan may not trust: an SSH host key that known_hosts does
// not hold (or holds another key for), or a TLS certificate that neither the system's
// authorities nor the trusted fingerprint vouch for.
class ETrustError : public EScanError {
public:
    enum class TKey { HostKey, Certificate };
    ETrustError(const std::string& Message, TKey Key, std::string Fingerprint, bool Changed)
        : EScanError(Message), Key(Key), Fingerprint(std::move(Fingerprint)), Changed(Changed)
    {
    }
    TKey Key;
    std::string Fingerprint; // "SHA256:<base64>", as ssh prints a key's fingerprint
    bool Changed;            // known_hosts holds another key for the host: never to be offered
};

// A lister caught its faster way of listing (a whole tree at once, or a folder on the control
// connection) giving other entries than listing the folder plainly. It lists plainly from then
// on; the scan starts over, so that no total rests on the faster way's answers.
class EListingsDisagree : public EScanError {
public:
    using EScanError::EScanError;
};

inline constexpr const char* kScanAbortedText = "The scan was aborted";
inline constexpr const char* kConnectionFailedText = "Connection Failed";
inline constexpr const char* kHostLookupFailedText = "Host Lookup Failed";
inline constexpr const char* kConnectionClosedText = "The server closed the connection";

// A connection that could not be made, with where and why, as curl says it: "Connection Failed:
// could not connect to ftp.example.org port 21 (192.0.2.7): Connection refused". The address
// and the reason are left out where unknown.
inline std::string ConnectionFailedText(const std::string& Host, long Port,
                                        const std::string& Address, const std::string& Reason)
{
    std::string text = std::string(kConnectionFailedText) + ": could not connect to " + Host +
                       " port " + std::to_string(Port);
    if (!Address.empty() && Address != Host) text += " (" + Address + ")";
    if (!Reason.empty()) text += ": " + Reason;
    return text;
}

// A wait's bound as it ends a message: " (60 s)".
inline std::string SecondsText(long seconds) { return " (" + std::to_string(seconds) + " s)"; }

// A listing, on a data connection or in a STAT reply, that delivered nothing for Seconds.
inline std::string ListingStalledText(long seconds)
{
    return "The folder listing stalled (no data for " + std::to_string(seconds) + " s)";
}
