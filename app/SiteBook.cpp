// The window's saved sites; see SiteBook.h.
#include "SiteBook.h"

#include <algorithm>

// Moves one site's values between two places: its entry in the list of saved sites and the
// settings variables, which hold the values of the last site opened. Load reads both and lets the
// settings win for that site, Opened copies a newly chosen site into the settings, and Keep
// carries later changes back into the list before writing it out. The front of Recent decides
// which site is the last opened. A field added to TSavedSite has to go into both copying
// functions, or it is lost on one of the ways.
TSavedSite SiteFromSettings(const TMainSettings& Settings, const std::string& Name)
{
    TSavedSite site;
    site.Name = Name;
    site.Host = Settings.Host.Value;
    site.User = Settings.User.Value;
    site.Root = Settings.Root.Value;
    site.KeyFile = Settings.KeyFile.Value;
    site.Endpoint = Settings.Endpoint.Value;
    site.Profile = Settings.Profile.Value;
    site.Proxy = Settings.Proxy.Value;
    site.ProxyPort = Settings.ProxyPort.Value;
    site.Connections = Settings.Connections.Value;
    site.RecursiveListing = Settings.RecursiveListing.Value;
    site.StatListing = Settings.StatListing.Value;
    site.SavePassword = Settings.SavePW.Value;
    site.ScrambledPW = Settings.PW.Value;
    site.AskCpanel = Settings.Cpanel.Value;
    site.CpanelAddress = Settings.CpanelAddress.Value;
    site.Exclude = Settings.Exclude.Value;
    return site;
}

void SettingsFromSite(const TSavedSite& Site, TMainSettings& Settings)
{
    Settings.Host.Value = Site.Host;
    Settings.User.Value = Site.User;
    Settings.Root.Value = Site.Root;
    Settings.KeyFile.Value = Site.KeyFile;
    Settings.Endpoint.Value = Site.Endpoint;
    Settings.Profile.Value = Site.Profile;
    Settings.Proxy.Value = Site.Proxy;
    Settings.ProxyPort.Value = Site.ProxyPort;
    Settings.Connections.Value = Site.Connections;
    Settings.RecursiveListing.Value = Site.RecursiveListing;
    Settings.StatListing.Value = Site.StatListing;
    Settings.SavePW.Value = Site.SavePassword;
    Settings.PW.Value = Site.ScrambledPW;
    Settings.Cpanel.Value = Site.AskCpanel;
    Settings.CpanelAddress.Value = Site.CpanelAddress;
    Settings.Exclude.Value = Site.Exclude;
}

void TSiteBook::Load(const TMainSettings& Settings)
{
    Sites = ReadSavedSites(Settings.Sites.Value);
    Recent = ReadRecentSites(Settings.RecentSites.Value);
    // Names without a site go first: LastOpened looks only at the front name, so a stale one there
    // would give -1 even if a known name followed.
    std::erase_if(Recent, [&](const std::string& name) { return IndexOf(name) < 0; });
    // The single site made here is also the only recent name, so LastOpened finds it at index 0.
    if (Sites.empty()) {
        Sites.push_back(SiteFromSettings(Settings, Settings.Host.Value));
        Recent = {Sites.front().Name};
    }
    // The settings hold no name for the site, so the saved one is passed in and survives the
    // overwrite.
    if (const int last = LastOpened(); last >= 0)
        Sites[size_t(last)] = SiteFromSettings(Settings, Sites[size_t(last)].Name);
}

void TSiteBook::Keep(TMainSettings& Settings)
{
    // This has to come before WriteSavedSites, or options changed since the site was opened would
    // be missing from the text written.
    if (const int last = LastOpened(); last >= 0)
        Sites[size_t(last)] = SiteFromSettings(Settings, Sites[size_t(last)].Name);
    Settings.Sites.Value = WriteSavedSites(Sites);
    Settings.RecentSites.Value = WriteRecentSites(Recent);
}

int TSiteBook::IndexOf(const std::string& Name) const
{
    // With duplicate names the first site wins.
    const auto found = std::find_if(Sites.begin(), Sites.end(),
                                    [&](const TSavedSite& site) { return site.Name == Name; });
    return found == Sites.end() ? -1 : int(found - Sites.begin());
}

int TSiteBook::LastOpened() const { return Recent.empty() ? -1 : IndexOf(Recent.front()); }

void TSiteBook::Rename(const std::vector<std::pair<std::string, std::string>>& Renamed)
{
    // Each pair works on the result of the one before: a to b followed by b to c turns a recent a
    // into c.
    for (const auto& [before, after] : Renamed)
        std::replace(Recent.begin(), Recent.end(), before, after);
}

void TSiteBook::Opened(const TSavedSite& Site, TMainSettings& Settings)
{
    MarkRecent(Recent, Site.Name);
    // The site has to be in Sites under this name already, or its fresh mark is dropped again
    // here.
    std::erase_if(Recent, [&](const std::string& name) { return IndexOf(name) < 0; });
    SettingsFromSite(Site, Settings);
}
