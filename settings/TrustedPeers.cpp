// The record of trusted servers; see TrustedPeers.h.
#include "TrustedPeers.h"

#include "JsonFileStore.h"
#include "JsonObjectFile.h"
#include "SettingsKeyPath.h"

#include <QFileInfo>

// Keeps accepted fingerprints in a map for this object and in a JSON file; a lookup asks the map
// first, and accepting one fills both.
TTrustedPeers::TTrustedPeers(QString File) : Path(std::move(File)) {}

QString TTrustedPeers::DefaultFile()
{
    const QString settings = TJsonFileStore(CurrentUserRoot()).FileForKey(SettingsKeyPath());
    // path() drops the settings file's own name, so only its folder counts here.
    return QFileInfo(settings).path() + QLatin1String("/trusted-peers.json");
}

std::string TTrustedPeers::FingerprintFor(const std::string& Site) const
{
    // An entry here hides whatever the file says for Site, including a later change.
    if (const auto accepted = ThisRun.find(Site); accepted != ThisRun.end())
        return accepted->second;
    const std::optional<QJsonObject> record = ReadJsonObject(Path);
    if (!record) return {};
    // A missing key gives an undefined value, which toString() turns into an empty text, as it
    // does a number or an object.
    return record->value(QString::fromStdString(Site)).toString().toStdString();
}

bool TTrustedPeers::Trust(const std::string& Site, const std::string& Fingerprint)
{
    ThisRun[Site] = Fingerprint;
    return ChangeJsonObject(Path, TUnreadableObject::LeaveAlone, [&](QJsonObject& record) {
        record.insert(QString::fromStdString(Site), QString::fromStdString(Fingerprint));
    });
}
