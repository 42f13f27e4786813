// S3 services for the tests: s3rver serving a folder as a bucket, and a scripted service for
// the answers s3rver never gives; with the login that reaches each.
#pragma once

#include "Login.h"
#include "ScanFixture.h"

#include <memory>
#include <string>

// The keys s3rver takes (it checks the key's name, never the signature).
inline constexpr const char* kS3rverKey = "S3RVER";

// s3rver serving Root's files as the objects of Bucket (see tests/support/s3rver_server.py),
// over TLS with the key and certificate of PemFile where one is given; nothing where s3rver
// is not installed under the build folder.
std::unique_ptr<ServerProcess> StartS3rver(const std::string& Root, const std::string& Bucket,
                                           const std::string& PemFile = "");
// Why StartS3rver gives nothing.
inline constexpr const char* kNoS3rver = "s3rver is not installed (npm ci at build time)";

// The login to Bucket at Server with s3rver's keys; Https for a server started with TLS.
TLogin S3rverLogin(const ServerProcess& Server, const std::string& Bucket, bool Https = false);

// The scripted service of tests/support/scripted_s3.py running ScriptJson, and the requests
// it received, "<prefix>|<True or False: delimited>|<token>" a line.
class ScriptedS3 {
public:
    explicit ScriptedS3(const std::string& ScriptJson);
    TLogin Login(const std::string& Bucket, const std::string& Key,
                 const std::string& Secret) const;
    std::string RequestLog() const;

private:
    TempDir dir_;
    std::unique_ptr<ServerProcess> process_;
};
