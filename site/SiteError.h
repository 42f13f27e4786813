// The errors of reading a site and its login, before any protocol is spoken: a front end
// catches them with every other scan failure.
#pragma once

#include "ScanError.h"
#include "SiteUrl.h"

// A site text, address or login that names no place to scan; the message says what is wrong.
class ESiteError : public EScanError {
public:
    using EScanError::EScanError;
};

// A proxy given for a site of another protocol than plain FTP: the proxy is an FTP gateway,
// and a scan that went around it would reach the server by a way the user did not choose.
class EProxyNotForProtocol : public ESiteError {
public:
    explicit EProxyNotForProtocol(TSiteProtocol Protocol)
        : ESiteError(std::string("The proxy is an FTP gateway for plain FTP sites only: clear "
                                 "the proxy to scan a ") +
                     SchemeName(Protocol) + ":// site"),
          Protocol(Protocol)
    {
    }
    TSiteProtocol Protocol;
};
