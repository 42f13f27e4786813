// The host key decision; see SftpHostTrust.h.
#include "SftpHostTrust.h"

// Turns what known_hosts says into leave to go on (an empty optional) or the error that ends the
// login. The switch settles known and changed keys at once, so only an unknown key gets as far as
// the comparison with TrustedKey, and no trusted fingerprint can excuse a changed one.
std::optional<EHostKeyError> HostKeyRefusal(const std::string& Site, THostKeyStatus Status,
                                            const std::string& Fingerprint,
                                            const std::string& TrustedKey)
{
    switch (Status) {
    case THostKeyStatus::Known:
        return std::nullopt;
    case THostKeyStatus::Changed:
        return EHostKeyError(
            "WARNING: the host key of " + Site + " has changed: the server now shows " +
                Fingerprint +
                " and known_hosts holds another key for it. Someone may be "
                "listening in. If the server's owner confirms the new key, remove the old one "
                "with: ssh-keygen -R '" +
                Site + "'",
            Fingerprint, true);
    case THostKeyStatus::Unknown:
        break;
    }
    // The match is of exact text, prefix and letter case included. An empty TrustedKey trusts
    // nothing, even if Fingerprint were empty too.
    if (!TrustedKey.empty() && TrustedKey == Fingerprint) return std::nullopt;
    const std::string known = "The host key of " + Site + " is not known: " + Fingerprint;
    if (!TrustedKey.empty())
        return EHostKeyError(known + ", not the trusted " + TrustedKey, Fingerprint, false);
    return EHostKeyError(known + ". Trust it only if the server's owner gives the same "
                                 "fingerprint",
                         Fingerprint, false);
}
