// The errors of the FTP client: any failure, and a certificate that may not be trusted.
#pragma once

#include "ScanError.h"

#include <string>

// Any failure of the connection, the login or a change of folder. The message is the
// server's reply line where the server refused something, else a text of our own.
class EFtpError : public EScanError {
public:
    using EScanError::EScanError;
};

// The control or data connection went away while a listing was arriving. Nothing of the
// listing may have been handed on yet: then a fresh login lists the folder again.
class EConnectionLost : public EFtpError {
public:
    using EFtpError::EFtpError;
};

// The server turned the connection away in its greeting (421): busy for now, it may let a
// later connection in.
class EServerBusy : public EFtpError {
public:
    using EFtpError::EFtpError;
};

inline std::string DataConnectionLostText(const std::string& Reason)
{
    return "The listing's data connection failed: " + Reason;
}

// The server's TLS certificate is not one the scan may trust (self-signed, expired, issued for
// another name, or not the one trusted); its fingerprint is that of the certificate as sent.
class ECertificateError : public ETrustError {
public:
    ECertificateError(const std::string& Message, std::string Fingerprint)
        : ETrustError(Message, TKey::Certificate, std::move(Fingerprint), false)
    {
    }
};
