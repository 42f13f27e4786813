// Which login ~/.netrc gives a host: the entry that names it, the default, and the ways a
// person writes the file (quotes, comments, macros, everything on one line).
#include "NetrcFile.h"
#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Writes small netrc texts to a temporary file and checks which user and password the lookup
// returns for a host. One table drives the parsing cases, and a second test covers unreadable
// paths and the default path taken from HOME. A null user in the table means that no login is
// expected, which differs from a login whose password is empty.
constexpr const char* kNone = nullptr;

TEST(Netrc, FindsTheHostsLoginOrTheDefault)
{
    // In the macro case the blank line ends the macro, so "password pw" after it still belongs to
    // the entry for h and the result is me/pw.
    const struct {
        const char* name;
        const char* text;
        const char* host;
        const char* user; // kNone: no login
        // Empty for a login without a password; not compared at all where the user is kNone.
        const char* password;
    } cases[] = {
        {"one line", "machine h login me password pw", "h", "me", "pw"},
        {"lines and tabs", "machine h\n\tlogin me\n\tpassword pw\n", "h", "me", "pw"},
        {"host in other letter case", "machine Files.Example.ORG login me password pw",
         "files.example.org", "me", "pw"},
        {"the first entry for the host", "machine h login a password 1 machine h login b", "h", "a",
         "1"},
        {"another host's entry is not taken", "machine other login me password pw", "h", kNone, ""},
        {"default after the entries",
         "machine other login o password 1\ndefault login d password 2", "h", "d", "2"},
        {"an entry beats an earlier default", "default login d password 2\nmachine h login me", "h",
         "me", ""},
        {"an entry without a login gives way to the default",
         "machine h password p\ndefault login d password 2", "h", "d", "2"},
        {"login without password", "machine h login me", "h", "me", ""},
        {"quoted values with blanks and escapes",
         "machine h login \"my name\" password \"a \\\"b\\\" c\\\\d\"", "h", "my name",
         "a \"b\" c\\d"},
        {"account is read and left", "machine h account acc login me password pw", "h", "me", "pw"},
        {"comment lines", "# machine h login wrong\nmachine h login me # not a comment", "h", "me",
         ""},
        {"a macro's text is not read as entries",
         "machine h login me\nmacdef init\nmachine h login wrong\n\npassword pw\n", "h", "me",
         "pw"},
        {"CRLF line ends", "machine h\r\nlogin me\r\npassword pw\r\n", "h", "me", "pw"},
        {"a login in no entry", "login me password pw", "h", kNone, ""},
        {"empty file", "", "h", kNone, ""},
    };
    TempDir dir;
    const std::string path = dir.Path() + "/netrc";
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the lookup reads it. Truncating drops the previous case, and binary mode keeps
        // the CRLF case's bytes as written.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        const std::optional<TNetrcLogin> login = NetrcLoginFor(c.host, path);
        // ASSERT rather than EXPECT: after a mismatch the lines below could compare the user with
        // a null pointer.
        ASSERT_EQ(login.has_value(), c.user != kNone) << c.name;
        if (!login) continue;
        EXPECT_EQ(login->User, c.user) << c.name;
        EXPECT_EQ(login->Password, c.password) << c.name;
    }
}

TEST(Netrc, AMissingFileGivesNothingAndTheDefaultPathIsInHome)
{
    TempDir dir;
    EXPECT_FALSE(NetrcLoginFor("h", dir.Path() + "/missing"));
    // A folder exists and may even open, so this can fail at a later step than the missing file
    // does.
    EXPECT_FALSE(NetrcLoginFor("h", dir.Path())); // a folder

    const char* home = std::getenv("HOME");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = home ? home : "";
    setenv("HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(DefaultNetrcPath(), dir.Path() + "/.netrc");
    unsetenv("HOME");
    // Without HOME the path is empty, not "/.netrc" in the root folder.
    EXPECT_EQ(DefaultNetrcPath(), "");
    // HOME belongs to the whole process, so later tests need it back; if it was unset at the
    // start, it simply stays unset.
    if (home) setenv("HOME", saved.c_str(), 1);
}

} // namespace
