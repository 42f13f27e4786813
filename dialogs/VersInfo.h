// The program's version record: its version numbers and named text entries, as the window
// title and the About box read them.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// One language and code page pair of a record's translation list.
struct TVersionTranslation {
    uint16_t Language = 0;
    uint16_t CodePage = 0;
};

// A version record: each version number as two 32-bit halves, most significant first, each
// holding two 16-bit parts; and tables of named text entries, one per translation block
// ("040904E4": four hex digits of language, four of code page).
struct TVersionRecord {
    uint32_t FileVersionMS = 0;
    uint32_t FileVersionLS = 0;
    uint32_t ProductVersionMS = 0;
    uint32_t ProductVersionLS = 0;
    std::vector<TVersionTranslation> Translations;
    std::map<QString, std::map<QString, QString>> StringTables;
};

// The record this build of the program carries (see dialogs/CMakeLists.txt).
TVersionRecord ProgramVersionRecord();

// Reads a version record; without one, every text it gives is empty. A copyable value.
class TVersionInfoResource {
public:
    // Bound to the program's own record.
    TVersionInfoResource();
    // Bound to the given record, or to none as for an executable that carries none.
    explicit TVersionInfoResource(std::optional<TVersionRecord> Record);

    // "major.minor.release.build", or empty without a record.
    QString FileVersion() const;
    QString ProductVersion() const;
    // The named entry of the first translation's table; empty when it is not there.
    QString StringEntry(const QString& Name) const;

private:
    QString TranslationBlock() const;

    std::optional<TVersionRecord> Record;
};
