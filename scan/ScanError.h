// The errors that end a scan, whatever the protocol: one base for the front ends to catch, and
// one for a server key that nothing vouches for, which the user may be asked to trust.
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
