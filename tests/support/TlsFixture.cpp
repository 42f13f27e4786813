#include "TlsFixture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    while (!text.empty() && (text.back() == '\n' || text.back() == '='))
        text.pop_back();
    return text;
}

} // namespace

TestCertificate::TestCertificate(const std::string& names)
{
    const std::string key = dir_.Path() + "/key.pem", cert = dir_.Path() + "/cert.pem";
    Output("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=orvanta-test -keyout " +
           key + " -out " + cert + " -addext subjectAltName=" + names + " 2>/dev/null");
    Output("cat " + key + " " + cert + " > " + PemFile());
    fingerprint_ = "SHA256:" + Output("openssl x509 -in " + cert +
                                      " -outform der | openssl dgst -sha256 -binary | base64");
    // The servers read it as root, then as their own unprivileged users.
    fs::permissions(dir_.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

std::unique_ptr<ServerProcess> StartPureFtpdTls(const std::string& root, const std::string& user,
                                                const std::string& password,
                                                const TestCertificate& certificate, bool Optional)
{
    std::vector<std::string> tls = {certificate.PemFile()};
    if (Optional) tls.push_back("optional");
    return StartPureFtpd(root, user, password, tls);
}

std::unique_ptr<ServerProcess> StartVsftpdTls(const std::string& root,
                                              const TestCertificate& certificate, bool Implicit)
{
    std::vector<std::string> tls = {certificate.PemFile()};
    if (Implicit) tls.push_back("implicit");
    return StartVsftpd(root, tls);
}
