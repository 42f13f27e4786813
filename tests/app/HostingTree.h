// A hosting account's site as a saved scan, for the pictures and the benchmark of the charts:
// uploads by year and month, a cache folder of many small files, backups, logs and mail.
#pragma once

#include <QByteArray>

// The site in ncdu's export format; the cache holds CacheFiles small files in 256 folders.
// The same arguments always give the same site.
QByteArray HostingScanJson(int CacheFiles);
