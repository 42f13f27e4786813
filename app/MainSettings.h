// The main window's settings variables, each named, typed and given its default once, here.
#pragma once

#include "ConnectionLimits.h"
#include "FolderSummary.h"
#include "OpenForm.h"
#include "RegistryVariables.h"

#include <cstdint>
#include <memory>
#include <vector>

// A count of bytes that may pass 2 GiB, kept where older versions kept a 32-bit integer: a
// value that fits is still written as that integer, so older settings files load unchanged
// and a small value reads the same in an older version; a larger one is written as decimal
// digits, the one other kind of value the settings store holds.
class TRegistryByteCount : public TRegistryVariable {
public:
    TRegistryByteCount(std::string ValueName, int64_t Default);
    ~TRegistryByteCount() override;

    int64_t Value;
};

// Each variable loads its value as it is made, in the order declared below, and saves it as
// it is freed, in that same order: Units is both read and written first. A new setting is one
// more line at the end. Not copyable: the named members refer into Made.
class TMainSettings {
public:
    TMainSettings() = default;
    ~TMainSettings();
    TMainSettings(const TMainSettings&) = delete;
    TMainSettings& operator=(const TMainSettings&) = delete;

private:
    // Owns every variable, in the order made; declared first, so it is there to receive them.
    std::vector<std::unique_ptr<TRegistryVariable>> Made;

    template <typename TVariable, typename TDefault>
    TVariable& Make(const char* ValueName, TDefault Default)
    {
        Made.push_back(std::make_unique<TVariable>(ValueName, Default));
        return static_cast<TVariable&>(*Made.back());
    }

public:
    TRegistryInteger& Units = Make<TRegistryInteger>("Units", kUnitKB);
    TRegistryString& Host = Make<TRegistryString>("Host", "ftp.example.com");
    TRegistryString& User = Make<TRegistryString>("User", "first.last");
    TRegistryString& Root = Make<TRegistryString>("Root", "/");
    TRegistryByteCount& BytesAllowed = Make<TRegistryByteCount>("BytesAllowed", 0); // 0: no limit
    TRegistryInteger& ClusterSize = Make<TRegistryInteger>("ClusterSize", 0);
    TRegistryBoolean& IncludeFolders = Make<TRegistryBoolean>("IncludeFolders", false);
    TRegistryBoolean& SavePW = Make<TRegistryBoolean>("SavePW", false);
    TRegistryString& PW = Make<TRegistryString>("PW", ""); // see TSavedPassword
    TRegistryString& Proxy = Make<TRegistryString>("Proxy", "");
    // The site's cPanel is asked for the quota, at this address (empty: https://HOST:2083).
    TRegistryBoolean& Cpanel = Make<TRegistryBoolean>("Cpanel", false);
    TRegistryString& CpanelAddress = Make<TRegistryString>("CpanelAddress", "");
    TRegistryInteger& ProxyPort =
        Make<TRegistryInteger>("ProxyPort", TFormOpenFTP::kDefaultProxyPort);
    // Folders listed at once, or kAutomaticConnections; any other value is clamped to
    // 1..kMaxConnections when a scan starts.
    TRegistryInteger& Connections = Make<TRegistryInteger>("Connections", kAutomaticConnections);
    // Ask for the whole tree in one listing.
    TRegistryBoolean& RecursiveListing = Make<TRegistryBoolean>("RecursiveListing", true);
    // List on the control connection where the server allows it.
    TRegistryBoolean& StatListing = Make<TRegistryBoolean>("StatListing", true);
    // Where the window was at the end of the last run: its frame's top left, the size of its
    // inside when not maximised (0 before the first run ends: the window's first size), and
    // whether it was maximised.
    TRegistryInteger& WindowLeft = Make<TRegistryInteger>("WindowLeft", 0);
    TRegistryInteger& WindowTop = Make<TRegistryInteger>("WindowTop", 0);
    TRegistryInteger& WindowWidth = Make<TRegistryInteger>("WindowWidth", 0);
    TRegistryInteger& WindowHeight = Make<TRegistryInteger>("WindowHeight", 0);
    TRegistryBoolean& WindowMaximized = Make<TRegistryBoolean>("WindowMaximized", false);
    // The private key of an SFTP site's login; empty for the agent and the keys in ~/.ssh.
    TRegistryString& KeyFile = Make<TRegistryString>("KeyFile", "");
    // An S3 site's endpoint and ~/.aws profile; empty for the AWS tools' own rules. The secret
    // key is a password: never here, in the credential store when saved.
    TRegistryString& Endpoint = Make<TRegistryString>("Endpoint", "");
    TRegistryString& Profile = Make<TRegistryString>("Profile", "");
    // The width the user gave the chart's pane by moving the splitter; 0 while never moved,
    // and the chart then takes the height of the window.
    TRegistryInteger& ChartWidth = Make<TRegistryInteger>("ChartWidth", 0);
    // The chart beside the list (kChartViewChoices); a file without it shows the pie.
    TRegistryInteger& ChartView = Make<TRegistryInteger>("ChartView", 0);
    // The sites kept by name and the names last opened, as SavedSites.h writes them; the
    // values above are those of the last site opened. Empty in a file of an earlier version.
    TRegistryString& Sites = Make<TRegistryString>("Sites", "");
    TRegistryString& RecentSites = Make<TRegistryString>("RecentSites", "");
    // The site's exclude patterns, one a line (see PatternLines); none in older settings.
    TRegistryString& Exclude = Make<TRegistryString>("Exclude", "");
};
