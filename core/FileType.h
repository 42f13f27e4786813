// What kind of file an entry is, from its name and its folder: the one table every view and
// report of space by type reads, so that a tile's colour and a report's row always agree.
#pragma once

#include <cstdint>
#include <string_view>

enum class TFileType : uint8_t {
    Images,
    Video,
    Audio,
    Archives,
    Databases,
    Logs,
    Documents,
    Code,
    Fonts,
    Mail,
    Other,
};
constexpr int kFileTypeCount = int(TFileType::Other) + 1;

// The type of the file Name in the folder FolderPath ("/home/u/Maildir/cur/"): a file of a
// mail folder is mail whatever its name, else the type follows the name (FileTypeOfName).
TFileType FileTypeOf(std::string_view Name, std::string_view FolderPath);

// The type a file's name gives: its extension, compared case-blind, and the names logs are
// rotated to (error_log, access.log.1, access.log.2.gz), which end in something else.
TFileType FileTypeOfName(std::string_view Name);

// Whether the files of the folder at FolderPath are mail: the folder is named cur, new or tmp
// and lies somewhere below a folder named Maildir (any case) or mail, as mail servers and
// hosting panels lay them out (~/Maildir/cur, ~/Maildir/.Sent/new, ~/mail/example.com/ann/tmp).
bool IsMailFolder(std::string_view FolderPath);

// The type's name as reports write it: "images", "video", ..., "other".
std::string_view FileTypeName(TFileType Type);
