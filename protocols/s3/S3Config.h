// Where an S3 bucket is served and with which keys, found as the AWS tools find them: the
// login's own values first, then the environment, then ~/.aws/config and ~/.aws/credentials.
#pragma once

#include "Login.h"

#include <functional>
#include <optional>
#include <string>

struct TS3Config {
    std::string Bucket;
    std::string Endpoint;   // "https://host[:port]", no path; AWS's for the region by default
    bool PathStyle = false; // "endpoint/bucket/" rather than "bucket.endpoint/"
    std::string Region = "us-east-1";
    std::string AccessKey; // empty: requests go unsigned, as for a public bucket
    std::string SecretKey;
    std::string SessionToken;
    std::string TrustedFingerprint; // a TLS certificate taken on trust
    // The URL a listing is asked at, ending in "/": the bucket in the host or in the path.
    std::string BucketUrl() const;
};

// Reads an environment variable: nothing where it is unset or empty.
using TEnvironment = std::function<std::optional<std::string>(const char* Name)>;
TEnvironment ProcessEnvironment();

// The configuration of Login's bucket. The endpoint: the login's, AWS_ENDPOINT_URL_S3,
// AWS_ENDPOINT_URL, the profile's endpoint_url, else AWS's. The keys: the login's user and
// password where it has both, then
// AWS_ACCESS_KEY_ID with AWS_SECRET_ACCESS_KEY and AWS_SESSION_TOKEN, then the profile's in the
// credentials file and the config file; a profile the login names comes before the variables.
// The profile: the login's, AWS_PROFILE, else "default"; the files: AWS_CONFIG_FILE and
// AWS_SHARED_CREDENTIALS_FILE, else ~/.aws/config and ~/.aws/credentials. The region:
// AWS_REGION, AWS_DEFAULT_REGION, the profile's, else us-east-1. Throws ES3Error for an
// endpoint that is not an http:// or https:// URL.
TS3Config S3ConfigFor(const TLogin& Login, const TEnvironment& Environment);
