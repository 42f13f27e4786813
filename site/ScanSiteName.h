// The names a site's scans go under, the same for the window and the command line: the
// address in exported and kept scans, and the folder of the kept scans.
#pragma once

#include "FolderTree.h"
#include "Login.h"

#include <string>

// "host[:port]" as the window has always named a site's scans and exports: for plain FTP the
// port only where it is not 21, for the other protocols always.
std::string SiteAddress(const TLogin& Login);

// The name the scans of Root, a scan of Login's site, are kept under: the user, the host and
// the start folder, after the scheme for a site of another protocol than plain FTP.
std::string KeptScanSite(const TLogin& Login, const TFolderList& Root);
