// The errors of the WebDAV lister: any failure that ends the scan, and a refused login.
#pragma once

#include "ScanError.h"

class EDavError : public EScanError {
public:
    using EScanError::EScanError;
};

// The server refused the login (401): the message holds its status line.
class EDavLoginRefused : public EDavError {
public:
    using EDavError::EDavError;
};
