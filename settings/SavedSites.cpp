// The saved sites as JSON texts; see SavedSites.h.
#include "SavedSites.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QJsonArray ArrayIn(const std::string& Text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(Text)).array();
}

std::string JsonText(const QJsonArray& Array)
{
    return QJsonDocument(Array).toJson(QJsonDocument::Compact).toStdString();
}

void Read(const QJsonObject& Object, const char* Name, std::string& Field)
{
    if (const QJsonValue value = Object.value(Name); value.isString())
        Field = value.toString().toStdString();
}

void Read(const QJsonObject& Object, const char* Name, int32_t& Field)
{
    if (const QJsonValue value = Object.value(Name); value.isDouble()) Field = value.toInt(Field);
}

void Read(const QJsonObject& Object, const char* Name, bool& Field)
{
    if (const QJsonValue value = Object.value(Name); value.isBool()) Field = value.toBool();
}

QString Text(const std::string& Field) { return QString::fromStdString(Field); }

} // namespace

std::vector<TSavedSite> ReadSavedSites(const std::string& Text)
{
    std::vector<TSavedSite> sites;
    for (const QJsonValue& entry : ArrayIn(Text)) {
        const QJsonObject object = entry.toObject();
        TSavedSite site;
        Read(object, "Name", site.Name);
        Read(object, "Host", site.Host);
        Read(object, "User", site.User);
        Read(object, "Root", site.Root);
        Read(object, "KeyFile", site.KeyFile);
        Read(object, "Endpoint", site.Endpoint);
        Read(object, "Profile", site.Profile);
        Read(object, "Proxy", site.Proxy);
        Read(object, "ProxyPort", site.ProxyPort);
        Read(object, "Connections", site.Connections);
        Read(object, "RecursiveListing", site.RecursiveListing);
        Read(object, "StatListing", site.StatListing);
        Read(object, "SavePW", site.SavePassword);
        Read(object, "PW", site.ScrambledPW);
        Read(object, "Cpanel", site.AskCpanel);
        Read(object, "CpanelAddress", site.CpanelAddress);
        Read(object, "Exclude", site.Exclude);
        const bool named = !site.Name.empty();
        const bool taken = std::any_of(sites.begin(), sites.end(),
                                       [&](const TSavedSite& s) { return s.Name == site.Name; });
        if (named && !taken) sites.push_back(std::move(site));
    }
    return sites;
}

std::string WriteSavedSites(const std::vector<TSavedSite>& Sites)
{
    QJsonArray array;
    for (const TSavedSite& site : Sites)
        array.append(QJsonObject{{"Name", Text(site.Name)},
                                 {"Host", Text(site.Host)},
                                 {"User", Text(site.User)},
                                 {"Root", Text(site.Root)},
                                 {"KeyFile", Text(site.KeyFile)},
                                 {"Endpoint", Text(site.Endpoint)},
                                 {"Profile", Text(site.Profile)},
                                 {"Proxy", Text(site.Proxy)},
                                 {"ProxyPort", site.ProxyPort},
                                 {"Connections", site.Connections},
                                 {"RecursiveListing", site.RecursiveListing},
                                 {"StatListing", site.StatListing},
                                 {"SavePW", site.SavePassword},
                                 {"PW", Text(site.ScrambledPW)},
                                 {"Cpanel", site.AskCpanel},
                                 {"CpanelAddress", Text(site.CpanelAddress)},
                                 {"Exclude", Text(site.Exclude)}});
    return JsonText(array);
}

std::vector<std::string> ReadRecentSites(const std::string& Text)
{
    std::vector<std::string> names;
    for (const QJsonValue& entry : ArrayIn(Text))
        if (entry.isString()) names.push_back(entry.toString().toStdString());
    return names;
}

std::string WriteRecentSites(const std::vector<std::string>& Names)
{
    QJsonArray array;
    for (const std::string& name : Names)
        array.append(Text(name));
    return JsonText(array);
}

void MarkRecent(std::vector<std::string>& Names, const std::string& Name)
{
    std::erase(Names, Name);
    Names.insert(Names.begin(), Name);
    if (Names.size() > kMostRecentSites) Names.resize(kMostRecentSites);
}

std::string PasswordKey(const std::string& KeyPath, const TSavedSite& Site)
{
    return KeyPath + "/" + Site.User + "@" + Site.Host;
}

std::string UniqueSiteName(const std::vector<TSavedSite>& Sites, const std::string& Base)
{
    const auto taken = [&](const std::string& name) {
        return std::any_of(Sites.begin(), Sites.end(),
                           [&](const TSavedSite& site) { return site.Name == name; });
    };
    std::string name = Base;
    for (int number = 2; taken(name); ++number)
        name = Base + " (" + std::to_string(number) + ")";
    return name;
}
