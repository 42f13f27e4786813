// The failures of an S3 listing that end the scan: the service refused the keys, the bucket
// is not there, or the service could not be reached.
#pragma once

#include "ScanError.h"

class ES3Error : public EScanError {
public:
    using EScanError::EScanError;
};
