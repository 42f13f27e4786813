// The decision to go on with a server whose SSH host key has a given fingerprint: a function
// of what known_hosts says and what the user trusts, apart from any connection, so that the
// window can ask the user about an unknown key and try again with the answer.
#pragma once

#include "SftpError.h"

#include <optional>
#include <string>

// What known_hosts says of the key the server showed.
enum class THostKeyStatus {
    Known,   // it holds this key for the host
    Unknown, // it holds no key for the host (or there is no known_hosts)
    Changed, // it holds another key for the host
};

// Nothing when the scan may go on, else the error to end it with. Site names the server as
// known_hosts does ("host", or "[host]:port" off port 22); Fingerprint and TrustedKey are
// "SHA256:<base64>". A trusted key only stands in for a missing entry: a changed key is
// refused whatever is trusted, as ssh refuses it, since it is what an attack looks like.
std::optional<EHostKeyError> HostKeyRefusal(const std::string& Site, THostKeyStatus Status,
                                            const std::string& Fingerprint,
                                            const std::string& TrustedKey);
