// The login a user keeps for a host in ~/.netrc, as curl, lftp and ftp read that file, so that
// a site opened without a user name can log in as its owner without asking. Standard C++ only,
// for the window and the command line alike.
#pragma once

#include <optional>
#include <string>

struct TNetrcLogin {
    std::string User;
    std::string Password; // empty when the entry names none
};

// The login of the first "machine" entry for Host (letter case aside) in the file NetrcPath,
// else that of its "default" entry. Nothing when neither names a login, or the file cannot be
// read. Tokens are separated by any blanks and line breaks; a value may be written in double
// quotes, with "\" before a quote, a backslash or the letters n, r and t; a line whose first
// token starts with "#" is a comment; the text of a "macdef" runs to the next empty line and is
// skipped.
std::optional<TNetrcLogin> NetrcLoginFor(const std::string& Host, const std::string& NetrcPath);

// $HOME/.netrc, or empty when HOME is not set.
std::string DefaultNetrcPath();

// The file Relative in the home folder the environment names ($HOME), where ~/.netrc is looked
// for; empty when HOME is not set.
std::string FileInHome(const std::string& Relative);
