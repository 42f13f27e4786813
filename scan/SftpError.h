// The errors an SFTP scan ends with: any failure of the connection or the login, and a host
// key that is not trusted, which carries what the window needs to ask the user about it.
#pragma once

#include <stdexcept>
#include <string>

class ESftpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's host key is not one the scan may trust: unknown, or not the key known_hosts
// holds for the host.
class EHostKeyError : public ESftpError {
public:
    EHostKeyError(const std::string& Message, std::string Fingerprint, bool Changed)
        : ESftpError(Message), Fingerprint(std::move(Fingerprint)), Changed(Changed)
    {
    }
    std::string Fingerprint; // "SHA256:<base64>"
    bool Changed;            // known_hosts holds another key for this host
};
