// The sites the window keeps by name: loaded from the settings beside the values of the last
// site opened, which stay what they always were, and written back before the settings are.
#pragma once

#include "MainSettings.h"
#include "SavedSites.h"

#include <string>
#include <vector>

// Plain data over the settings variables, which the caller owns.
class TSiteBook {
public:
    // Reads the sites and the recent names. Settings of an earlier version, which keep one site
    // only, give that site, named after its host; the last site opened takes the values the
    // settings keep for it, whichever version wrote them last.
    void Load(const TMainSettings& Settings);
    // The last site opened takes the settings' values (an option changed since), and the
    // sites and the recent names go into their settings texts.
    void Keep(TMainSettings& Settings);

    // The site with that name, or -1.
    int IndexOf(const std::string& Name) const;
    // The last site opened, or -1 when none of the sites is.
    int LastOpened() const;
    // Site becomes the last opened: first of the recent names, its values the settings'.
    void Opened(const TSavedSite& Site, TMainSettings& Settings);
    // The recent names follow the sites renamed, in order, from the name before to after.
    void Rename(const std::vector<std::pair<std::string, std::string>>& Renamed);

    std::vector<TSavedSite> Sites;
    std::vector<std::string> Recent; // most recent first, names of Sites only
};

// The last site opened as the settings keep it, named Name; and the other way round.
TSavedSite SiteFromSettings(const TMainSettings& Settings, const std::string& Name);
void SettingsFromSite(const TSavedSite& Site, TMainSettings& Settings);
