// The errors an SFTP scan ends with: any failure of the connection or the login, and a host
// key that is not trusted, which carries what the window needs to ask the user about it.
#pragma once

#include "ScanError.h"

#include <string>

class ESftpError : public EScanError {
public:
    using EScanError::EScanError;
};

// The server's host key is not one the scan may trust: unknown, or not the key known_hosts
// holds for the host (Changed).
class EHostKeyError : public ETrustError {
public:
    EHostKeyError(const std::string& Message, std::string Fingerprint, bool Changed)
        : ETrustError(Message, TKey::HostKey, std::move(Fingerprint), Changed)
    {
    }
};
