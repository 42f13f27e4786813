// The table of file types: extensions case-blind, logs by their rotated names, mail by folder.
#include "FileType.h"

#include <gtest/gtest.h>

namespace {

// The rows come in pairs that mark the borders. db.sql.gz goes by its last extension, but
// access.log.2.gz stays a log because the rotated name counts first. error_log is a log, while
// catalog and changelog merely end in the same letters. A leading dot, as in .htaccess, starts no
// known extension.
TEST(FileType, ByName)
{
    const struct {
        const char* name;
        TFileType type;
    } cases[] = {
        {"photo.JPG", TFileType::Images},     {"clip.MkV", TFileType::Video},
        {"song.opus", TFileType::Audio},      {"site.wpress", TFileType::Archives},
        {"db.sql.gz", TFileType::Archives},   {"old.bak", TFileType::Archives},
        {"wp.sqlite3", TFileType::Databases}, {"users.MYI", TFileType::Databases},
        {"debug.log", TFileType::Logs},       {"error_log", TFileType::Logs},
        {"access_log", TFileType::Logs},      {"access.log.1", TFileType::Logs},
        {"access.log.2.gz", TFileType::Logs}, {"ERROR_LOG.3", TFileType::Logs},
        {"catalog", TFileType::Other},        {"changelog", TFileType::Other},
        {"blog.php", TFileType::Code},        {"app.js.map", TFileType::Code},
        {"readme.md", TFileType::Documents},  {"font.woff2", TFileType::Fonts},
        {".htaccess", TFileType::Other},      {"Makefile", TFileType::Other},
        {"trailing.", TFileType::Other},      {"x.sqlite3x", TFileType::Other},
        {"x.verylongext", TFileType::Other},  {"x.log.tmp", TFileType::Other},
    };
    // Types are compared by their names, so that a failure prints words.
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeName(FileTypeOfName(c.name)), FileTypeName(c.type)) << c.name;
}

// Mail needs cur, new or tmp as the last folder and a mail or Maildir folder somewhere above it,
// matched as a whole name: mailbox does not count.
TEST(FileType, MailByFolder)
{
    const struct {
        const char* folder;
        bool mail;
    } cases[] = {
        {"/home/ann/Maildir/cur/", true},
        {"/home/ann/Maildir/.Sent/new/", true},
        {"/home/ann/mail/example.com/ann/tmp/", true},
        {"/home/ann/maildir/new", true},
        {"/home/ann/Maildir/", false},
        {"/home/ann/Maildir/cur/attachments/", false},
        {"/var/www/app/tmp/", false},
        {"/mailbox/cur/", false},
        {"cur/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsMailFolder(c.folder), c.mail) << c.folder;
        // By its name photo.jpg is an image, so this shows that the folder wins.
        EXPECT_EQ(FileTypeOf("photo.jpg", c.folder) == TFileType::Mail, c.mail) << c.folder;
    }
}

} // namespace
