// The servers the user chose to trust when nothing else vouched for them: for each site, the
// fingerprint of the SSH host key or TLS certificate taken on trust, kept between runs in a
// JSON object beside the settings file ({"sftp://host:22": "SHA256:<base64>", ...}).
#pragma once

#include <QString>

#include <map>
#include <string>

// Reads the file at each question, so that what another copy of the program trusted counts at
// once; what was trusted through this object counts for its lifetime even when the file could
// not be written.
class TTrustedPeers {
public:
    explicit TTrustedPeers(QString File);
    // trusted-peers.json in the folder of the running program's settings file. Needs a
    // QCoreApplication.
    static QString DefaultFile();

    // The fingerprint trusted for Site ("scheme://host:port"), or empty: also when the file is
    // missing, does not read as such a record, or holds something other than a text for Site.
    std::string FingerprintFor(const std::string& Site) const;
    // Trusts Fingerprint for Site in place of any other, the file's other sites kept. False when
    // the file could not be written; it is then as it was, and a file that does not read as a
    // record is never replaced, since it may hold what a person meant to write.
    bool Trust(const std::string& Site, const std::string& Fingerprint);

    const QString& File() const { return Path; }

private:
    QString Path;
    std::map<std::string, std::string> ThisRun;
};
