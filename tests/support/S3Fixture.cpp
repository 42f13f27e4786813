// The S3 services of the tests; see S3Fixture.h.
#include "S3Fixture.h"

#include <filesystem>
#include <fstream>

// Runs S3 services as separate processes and builds the logins that reach them. StartS3rver
// returns null when s3rver's script is missing, while ScriptedS3 writes its script to its own
// temporary folder and names a log file beside it for RequestLog to read. Both logins carry the
// bucket in Host and the server's address in Endpoint.
std::unique_ptr<ServerProcess> StartS3rver(const std::string& Root, const std::string& Bucket,
                                           const std::string& PemFile)
{
    if (!std::filesystem::exists(std::string(S3RVER_DIR) + "/node_modules/s3rver/bin/s3rver.js"))
        return nullptr;
    std::vector<std::string> argv = {SystemPython(), SupportScript("s3rver_server.py"), Root,
                                     Bucket, S3RVER_DIR};
    // The same file is passed as certificate and as key, so it must hold both.
    if (!PemFile.empty()) argv.insert(argv.end(), {"--cert", PemFile, "--key", PemFile});
    return std::make_unique<ServerProcess>(argv);
}

TLogin S3rverLogin(const ServerProcess& Server, const std::string& Bucket, bool Https)
{
    TLogin login;
    login.Protocol = TSiteProtocol::S3;
    login.Host = Bucket;
    login.Endpoint = std::string(Https ? "https://" : "http://") + Server.Site();
    login.User = kS3rverKey;
    login.Password = kS3rverKey;
    login.HasPassword = true;
    return login;
}

ScriptedS3::ScriptedS3(const std::string& ScriptJson)
{
    // The unnamed stream is closed at the end of this statement, so the script is written out
    // before the process starts.
    std::ofstream(dir_.Path() + "/script.json") << ScriptJson;
    // Declared after dir_, process_ is destroyed before it, ahead of the folder's removal.
    process_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{SystemPython(), SupportScript("scripted_s3.py"),
                                 dir_.Path() + "/script.json", dir_.Path() + "/requests.log"});
}

TLogin ScriptedS3::Login(const std::string& Bucket, const std::string& Key,
                         const std::string& Secret) const
{
    TLogin login;
    login.Protocol = TSiteProtocol::S3;
    login.Host = Bucket;
    login.Endpoint = "http://" + process_->Site();
    login.User = Key;
    login.Password = Secret;
    login.HasPassword = true;
    return login;
}

std::string ScriptedS3::RequestLog() const { return ReadWholeFile(dir_.Path() + "/requests.log"); }
