// The login used for anonymous FTP, shared by the site dialog and the command line.
#pragma once

inline constexpr const char* kAnonymousUser = "anonymous";
// Servers ask anonymous users for an e-mail address as the password; this one reaches nobody.
inline constexpr const char* kAnonymousPassword = "orvanta@example.com";
