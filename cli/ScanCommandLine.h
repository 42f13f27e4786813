// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-scan's command line: what it asks for, read with Qt's parser so that it takes the
// forms people type elsewhere (--opt=value, --opt value, --help, --version).
#pragma once

#include "ConnectionLimits.h"
#include "ScanLimits.h"
#include "SiteUrl.h"
#include "SpaceReport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// How a scan shows its progress on standard error: on a terminal one status line rewritten in
// place, elsewhere nothing (WhenTerminal); a "Scanning <path>..." line per folder wherever it
// goes (Always); or nothing at all.
enum class TProgressLines { WhenTerminal, Always, Never };

struct TScanCommand {
    TSiteProtocol Protocol = TSiteProtocol::Ftp;
    std::string Site; // as given: "host[:port]" or a URL (see ParseSiteUrl)
    std::string User;
    bool HaveUser = false;
    std::string Dir = "/";
    std::string Proxy;
    int ProxyPort = 21;
    std::string KeyFile; // SFTP: the private key to log in with
    // "SHA256:<base64>": for SFTP a host key to take though not known, for FTPS a certificate
    std::string TrustedKey;
    std::string Endpoint; // S3: the service's URL, ahead of the AWS variables and files
    int Connections = kAutomaticConnections;
    bool Recursive = true;
    bool Stat = true;
    bool Json = false;
    size_t MaxEntries = kDefaultMaxEntries;
    bool HumanReadable = false;
    std::optional<int> MaxDepth; // print folder totals down to this depth, as du does
    std::optional<int> WarnAt;   // exit status 4 when the account is this many percent full
    // The host's cPanel to ask for the account's quota, with the site's login; empty for none.
    std::string CpanelAddress;
    TProgressLines Progress = TProgressLines::WhenTerminal;
    std::string Output;      // the saved scan's file, "-" for standard output
    std::string CompareWith; // a saved scan to compare the scan with
    std::string Saved;       // a saved scan read in place of a site's (-f), "-" for standard input
    double ClusterSize = 4096; // for the saved scan's disk sizes
    TSpaceQuestions Space;     // the largest files, space by type and by age
    // Shell patterns of what the scan leaves out: --exclude's, then --exclude-from's files'.
    std::vector<std::string> Exclude;
    bool Keep = false;    // keep the scan in the archive of the site's scans, as the window does
    bool History = false; // list the site's kept scans in place of scanning it
};

// What the command line asks for: a scan, or only a text (help, version) on standard output,
// or an error to report with exit status 2.
struct TParsedCommand {
    enum { Scan, PrintText, Error } Outcome = Scan;
    std::string Text; // the help or version text, or the error without the program's name
    TScanCommand Command;
};

// Arguments as given to main, the program's own name first.
TParsedCommand ParseScanCommand(const std::vector<std::string>& Arguments);
