// The scan engine's failure texts and notices in the window's language. The engine, shared with
// the command line, writes English; the texts it composes come from a few builders
// (core/ScanError.h and the FTP login), whose forms a table here knows and translates.
#pragma once

#include <QString>

#include <string>

// English, as the engine wrote it, in the window's language: a text of a known form with its
// parts (hosts, ports, a server's reply) kept as they are; any other text, such as a server's
// own reply, as it stands.
QString EngineText(const std::string& English);
