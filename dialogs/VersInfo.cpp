// Reading the version record; see VersInfo.h.
#include "VersInfo.h"

#include <utility>

namespace {

constexpr uint16_t kDefaultLanguage = 0x0409; // US English
constexpr uint16_t kDefaultCodePage = 0x04E4; // Windows Latin 1

QString FourHexDigits(uint16_t Value)
{
    // The table keys are compared exactly, so both the padding and the capitals matter: 0x0409
    // must give "0409", and 0x04E4 "04E4", not Qt's lower-case "4e4".
    return QStringLiteral("%1").arg(Value, 4, 16, QLatin1Char('0')).toUpper();
}

QString VersionText(uint32_t MostSignificant, uint32_t LeastSignificant)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(MostSignificant >> 16)
        .arg(MostSignificant & 0xFFFF)
        .arg(LeastSignificant >> 16)
        .arg(LeastSignificant & 0xFFFF);
}

} // namespace

TVersionInfoResource::TVersionInfoResource() : Record(ProgramVersionRecord()) {}

TVersionInfoResource::TVersionInfoResource(std::optional<TVersionRecord> Record)
    : Record(std::move(Record))
{
}

QString TVersionInfoResource::FileVersion() const
{
    return Record ? VersionText(Record->FileVersionMS, Record->FileVersionLS) : QString();
}

QString TVersionInfoResource::ProductVersion() const
{
    return Record ? VersionText(Record->ProductVersionMS, Record->ProductVersionLS) : QString();
}

QString TVersionInfoResource::StringEntry(const QString& Name) const
{
    // This test must come first, because TranslationBlock uses Record without checking it.
    if (!Record) return {};
    const auto Table = Record->StringTables.find(TranslationBlock());
    if (Table == Record->StringTables.end()) return {};
    const auto Entry = Table->second.find(Name);
    return Entry == Table->second.end() ? QString() : Entry->second;
}

// Only the first translation counts; zeros in it, or no list at all, mean US English in
// Windows Latin 1.
QString TVersionInfoResource::TranslationBlock() const
{
    // The defaults stand when the list is empty; otherwise each zero half is replaced on its own,
    // so {0x0407, 0} gives "040704E4".
    TVersionTranslation First{kDefaultLanguage, kDefaultCodePage};
    if (!Record->Translations.empty()) First = Record->Translations.front();
    if (First.Language == 0) First.Language = kDefaultLanguage;
    if (First.CodePage == 0) First.CodePage = kDefaultCodePage;
    return FourHexDigits(First.Language) + FourHexDigits(First.CodePage);
}
