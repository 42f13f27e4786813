// The checks on texts that go into a URL or an FTP command.
#pragma once

#include <string>
#include <string_view>

// A host as it goes into the URL: a plain name, or an IPv6 address in brackets. Throws EFtpError
// on an empty host or a character that no host name holds.
std::string UrlHost(const std::string& host);

// False when text holds CR, LF or NUL: sent in a command, it would end the command early.
bool FitsInCommand(std::string_view text);

// False when a folder name or path holds any control character (below 0x20, or DEL): one
// that a server listed or named is never sent back to it, whatever it would do there.
bool IsSendableName(std::string_view text);

// Throws EFtpError when a text that goes into a command holds CR, LF or NUL, or is longer than
// any server takes in one command line.
void CheckCommandText(std::string_view what, std::string_view text);
