/*
 * Makes short-lived keys and certificates by running openssl through the shell, and starts TLS
 * servers with them. Each authority or certificate keeps its files in a temporary folder of its
 * own. Servers receive the path of the joined PEM file, not its contents, so keep the certificate
 * alive while they run. An issuing authority is needed only while the certificate is being
 * constructed.
 */
#include "TlsFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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
    // A non-zero exit status throws, which ends the constructor that ran the command. Since the
    // openssl calls that make files discard stderr, the message holds the command alone.
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    // Dropping "=" as well as newlines removes base64 padding: a 32-byte SHA-256 digest encodes to
    // 44 characters, the last one "=", and 43 remain.
    while (!text.empty() && (text.back() == '\n' || text.back() == '='))
        text.pop_back();
    return text;
}

} // namespace

TestAuthority::TestAuthority()
{
    Output("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=orvanta-test-authority "
           "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign "
           "-keyout " +
           KeyFile() + " -out " + CertFile() + " 2>/dev/null");
}

TestCertificate::TestCertificate(const std::string& names, const TestAuthority* Issuer)
{
    const std::string key = dir_.Path() + "/key.pem", cert = dir_.Path() + "/cert.pem";
    if (Issuer) {
        const std::string request = dir_.Path() + "/request.pem", names_file = dir_.Path() + "/ext";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // openssl reads it. The names go in at signing, as "x509 -req" does not by default copy
        // extensions from a request.
        std::ofstream(names_file) << "subjectAltName=" << names << "\n";
        Output("openssl req -newkey rsa:2048 -nodes -subj /CN=orvanta-test -keyout " + key +
               " -out " + request + " 2>/dev/null");
        Output("openssl x509 -req -days 2 -in " + request + " -CA " + Issuer->CertFile() +
               " -CAkey " + Issuer->KeyFile() + " -CAcreateserial -extfile " + names_file +
               " -out " + cert + " 2>/dev/null");
    } else {
        Output("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=orvanta-test -keyout " +
               key + " -out " + cert + " -addext subjectAltName=" + names + " 2>/dev/null");
    }
    Output("cat " + key + " " + cert + " > " + PemFile());
    // Hashes the DER bytes, not the PEM text, so the key and the PEM line breaks have no part in
    // the result.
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
    // The script takes the PEM path first; the mode word follows only for implicit TLS, and
    // explicit is the case without it.
    std::vector<std::string> tls = {certificate.PemFile()};
    if (Implicit) tls.push_back("implicit");
    return StartVsftpd(root, tls);
}

ScriptedPanel::ScriptedPanel(const TestCertificate& Certificate, const std::string& Answer)
{
    std::ofstream(dir_.Path() + "/answer.json") << Answer;
    process_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        SystemPython(), SupportScript("cpanel_server.py"), Certificate.PemFile(), "web", "right",
        dir_.Path() + "/answer.json"});
}

std::string ScriptedPanel::Address() const
{
    return "https://127.0.0.1:" + std::to_string(process_->Port());
}
