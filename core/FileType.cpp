// The table of file types; see FileType.h.
#include "FileType.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Sorts files into types by name and folder. FileTypeOf asks first whether the folder belongs to a
// mail store, and only then looks at the name: log names come before extensions, and an extension
// is packed into a number and searched for in a table sorted once, on first use. Whatever matches
// nothing is Other. The checks ignore the case of ASCII letters, except for some of the mail
// folder names.
struct TExtensionType {
    std::string_view Extension; // lower case, without the dot
    TFileType Type;
};

using enum TFileType;

// The order here is free, as PackedTable sorts the entries, but an extension may stand only once:
// the search would find just one of two.
constexpr TExtensionType kExtensions[] = {
    {"7z", Archives},      {"aac", Audio},         {"avi", Video},      {"avif", Images},
    {"bak", Archives},     {"bmp", Images},        {"bz2", Archives},   {"cjs", Code},
    {"css", Code},         {"csv", Documents},     {"db", Databases},   {"doc", Documents},
    {"docx", Documents},   {"eot", Fonts},         {"epub", Documents}, {"flac", Audio},
    {"flv", Video},        {"frm", Databases},     {"gif", Images},     {"gz", Archives},
    {"heic", Images},      {"htm", Code},          {"html", Code},      {"ibd", Databases},
    {"ico", Images},       {"jpa", Archives},      {"jpeg", Images},    {"jpg", Images},
    {"js", Code},          {"json", Code},         {"less", Code},      {"log", Logs},
    {"lz4", Archives},     {"m4a", Audio},         {"m4v", Video},      {"map", Code},
    {"md", Documents},     {"mdb", Databases},     {"mjs", Code},       {"mkv", Video},
    {"mov", Video},        {"mp3", Audio},         {"mp4", Video},      {"mpeg", Video},
    {"mpg", Video},        {"myd", Databases},     {"myi", Databases},  {"odp", Documents},
    {"ods", Documents},    {"odt", Documents},     {"oga", Audio},      {"ogg", Audio},
    {"opus", Audio},       {"otf", Fonts},         {"pdf", Documents},  {"php", Code},
    {"phtml", Code},       {"pl", Code},           {"png", Images},     {"ppt", Documents},
    {"pptx", Documents},   {"py", Code},           {"rar", Archives},   {"rb", Code},
    {"rtf", Documents},    {"scss", Code},         {"sh", Code},        {"sql", Databases},
    {"sqlite", Databases}, {"sqlite3", Databases}, {"svg", Images},     {"tar", Archives},
    {"tgz", Archives},     {"tif", Images},        {"tiff", Images},    {"tpl", Code},
    {"ts", Code},          {"ttf", Fonts},         {"twig", Code},      {"txt", Documents},
    {"wav", Audio},        {"webm", Video},        {"webp", Images},    {"wma", Audio},
    {"wmv", Video},        {"woff", Fonts},        {"woff2", Fonts},    {"wpress", Archives},
    {"xls", Documents},    {"xlsx", Documents},    {"xml", Code},       {"xz", Archives},
    {"yaml", Code},        {"yml", Code},          {"zip", Archives},   {"zst", Archives},
};
// Must grow with the longest entry of the table, but not beyond 8: a ninth letter would push the
// first out of the 64-bit number.
constexpr size_t kLongestExtension = 7; // "sqlite3"

// Independent of the locale; bytes outside A to Z, such as those of UTF-8 letters, pass unchanged.
constexpr char AsciiLowerOf(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// An extension of up to eight letters as one number, lower case: the table is searched for
// every file of a tree, and numbers compare faster than texts.
constexpr uint64_t PackedExtension(std::string_view extension)
{
    // "gz" and "GZ" both give 0x677A. The cast to uint8_t keeps a byte above 127 from being
    // sign-extended over the letters already packed.
    uint64_t packed = 0;
    for (const char c : extension)
        packed = packed << 8 | uint8_t(AsciiLowerOf(c));
    return packed;
}

struct TPackedType {
    uint64_t Extension;
    TFileType Type;
    // Leaves Type out, so a search key may carry any type.
    bool operator<(const TPackedType& other) const { return Extension < other.Extension; }
};

// The table as packed extensions, sorted for a binary search.
const std::vector<TPackedType>& PackedTable()
{
    static const std::vector<TPackedType> table = [] {
        std::vector<TPackedType> packed;
        for (const TExtensionType& entry : kExtensions)
            packed.push_back({PackedExtension(entry.Extension), entry.Type});
        std::sort(packed.begin(), packed.end());
        return packed;
    }();
    return table;
}

// Indexed by the number of the type, so the order must be that of TFileType.
constexpr std::string_view kTypeNames[kFileTypeCount] = {
    "images",    "video", "audio", "archives", "databases", "logs",
    "documents", "code",  "fonts", "mail",     "other"};

// Only text is folded; lower must already be in lower case.
bool SameLettersAs(std::string_view text, std::string_view lower)
{
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](char a, char b) { return AsciiLowerOf(a) == b; });
}

bool EndsWithLog(std::string_view stem)
{
    // Something must stand before the ending, so ".log" alone is no log; "catalog" lacks the
    // separator and is none either.
    return stem.size() > 4 && (SameLettersAs(stem.substr(stem.size() - 4), ".log") ||
                               SameLettersAs(stem.substr(stem.size() - 4), "_log"));
}

// error_log, access_log, and a log as rotated: "access.log.1", "error_log.2.gz".
bool IsLogName(std::string_view name)
{
    if (EndsWithLog(name)) return true;
    // For "access.log.1" the dot before "log" is passed over, as no digit follows it; the next has
    // "1" after it and "access.log" before it, which ends as a log does.
    for (size_t dot = name.find('.', 1); dot != std::string_view::npos;
         dot = name.find('.', dot + 1))
        if (dot + 1 < name.size() && name[dot + 1] >= '0' && name[dot + 1] <= '9' &&
            EndsWithLog(name.substr(0, dot)))
            return true;
    return false;
}

// The path is taken by value, so a caller may pass one variable as both path and above to climb a
// level.
std::string_view LastFolderName(std::string_view path, std::string_view& above)
{
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    above = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

TFileType FileTypeOfName(std::string_view Name)
{
    // Comes before the extension, or "error_log.2.gz" would count as an archive.
    if (IsLogName(Name)) return Logs;
    const size_t dot = Name.rfind('.');
    // A leading dot starts a hidden name (".htaccess"), not an extension.
    if (dot == std::string_view::npos || dot == 0 || Name.size() - dot - 1 > kLongestExtension)
        return Other;
    const TPackedType key{PackedExtension(Name.substr(dot + 1)), Other};
    const std::vector<TPackedType>& table = PackedTable();
    // lower_bound gives the first entry not below the key, which may be another extension, hence
    // the test for equality. A name ending in a dot packs to 0, which no entry has.
    const auto found = std::lower_bound(table.begin(), table.end(), key);
    return found != table.end() && found->Extension == key.Extension ? found->Type : Other;
}

bool IsMailFolder(std::string_view FolderPath)
{
    std::string_view above;
    const std::string_view name = LastFolderName(FolderPath, above);
    if (name != "cur" && name != "new" && name != "tmp") return false;
    // Climbs until a mail folder or the top is reached: for "/home/x/Maildir/.Sent/cur" it passes
    // ".Sent" and stops at "Maildir". Each step shortens rest, so the loop ends.
    for (std::string_view rest = above; !rest.empty();) {
        const std::string_view folder = LastFolderName(rest, rest);
        if (SameLettersAs(folder, "maildir") || folder == "mail") return true;
    }
    return false;
}

TFileType FileTypeOf(std::string_view Name, std::string_view FolderPath)
{
    return IsMailFolder(FolderPath) ? Mail : FileTypeOfName(Name);
}

std::string_view FileTypeName(TFileType Type) { return kTypeNames[int(Type)]; }
