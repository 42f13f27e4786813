// The record of trusted servers: where it lives, a round trip through the file, and a file
// that is not such a record read as empty and never replaced.
#include "TrustedPeers.h"
#include "SettingsKeyPath.h"
#include "TempSettingsHome.h"

#include <QJsonArray>

namespace {

const std::string kSsh = "sftp://h:22";
const std::string kTls = "ftps://[::1]:990";
const std::string kKey = "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU";
const std::string kCertificate = "SHA256:ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs";

using TrustedPeers = TempSettingsHome;

TEST_F(TrustedPeers, LivesBesideTheSettingsFile)
{
    const QString program = QString::fromStdString(ExecutableBaseName(SettingsKeyPath()));
    EXPECT_EQ(TTrustedPeers::DefaultFile(),
              QFileInfo(SettingsFile(program)).path() + "/trusted-peers.json");
}

TEST_F(TrustedPeers, WhatIsTrustedIsReadBackAndOnlyItsOwnerMayReadIt)
{
    const QString file = Home.path() + "/Keldor/trusted-peers.json";
    TTrustedPeers peers(file);
    EXPECT_EQ(peers.FingerprintFor(kSsh), "") << "no file yet";
    ASSERT_TRUE(peers.Trust(kSsh, "SHA256:old"));
    ASSERT_TRUE(peers.Trust(kTls, kCertificate));
    ASSERT_TRUE(peers.Trust(kSsh, kKey)); // in place of the old one

    const TTrustedPeers later(file);
    EXPECT_EQ(later.FingerprintFor(kSsh), kKey);
    EXPECT_EQ(later.FingerprintFor(kTls), kCertificate);
    EXPECT_EQ(later.FingerprintFor("sftp://h:2222"), "") << "another port is another site";
    EXPECT_EQ(ReadValues(file),
              QJsonObject({{QString::fromStdString(kSsh), QString::fromStdString(kKey)},
                           {QString::fromStdString(kTls), QString::fromStdString(kCertificate)}}));
    EXPECT_EQ(QFile(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

// A person's other entries, even of a kind the program never writes, stay as they were.
TEST_F(TrustedPeers, OtherEntriesAreKeptAndAnEntryThatIsNoTextTrustsNothing)
{
    const QString file = Home.path() + "/trusted-peers.json";
    WriteFile(file, R"({"sftp://h:22": ["SHA256:x"], "note": {"by": "hand"}})");
    TTrustedPeers peers(file);
    EXPECT_EQ(peers.FingerprintFor(kSsh), "");
    ASSERT_TRUE(peers.Trust(kTls, kCertificate));
    const QJsonObject record = ReadValues(file);
    EXPECT_EQ(record.value(QString::fromStdString(kSsh)), QJsonArray({"SHA256:x"}));
    EXPECT_EQ(record.value("note"), QJsonObject({{"by", "hand"}}));
    EXPECT_EQ(record.value(QString::fromStdString(kTls)), QString::fromStdString(kCertificate));
}

// What was trusted holds for the rest of the run, as the file could not keep it.
TEST_F(TrustedPeers, AFileThatIsNoRecordIsIgnoredAndNeverReplaced)
{
    const QString file = Home.path() + "/trusted-peers.json";
    for (const QByteArray& content :
         {QByteArray("{\"sftp://h:22\": \"SHA256:x\""), QByteArray("[\"sftp://h:22\"]")}) {
        SCOPED_TRACE(content.toStdString());
        WriteFile(file, content);
        TTrustedPeers peers(file);
        EXPECT_EQ(peers.FingerprintFor(kSsh), "");
        EXPECT_FALSE(peers.Trust(kSsh, kKey));
        EXPECT_EQ(ReadFile(file), content);
        EXPECT_EQ(peers.FingerprintFor(kSsh), kKey);
        EXPECT_EQ(TTrustedPeers(file).FingerprintFor(kSsh), "");
    }

    const QString folder = Home.path() + "/folder.json"; // a folder where the file should be
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(TTrustedPeers(folder).Trust(kSsh, kKey));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
