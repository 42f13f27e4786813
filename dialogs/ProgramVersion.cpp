// The version record the build gives the program: its numbers from the project version, its
// entries from the ORVANTA_* cache settings. An entry the build leaves empty is left out.
#include "VersInfo.h"

namespace {

constexpr uint32_t Halves(uint32_t High, uint32_t Low) { return (High << 16) | Low; }

void AddEntry(std::map<QString, QString>& Table, const char* Name, const char* Value)
{
    const QString Text = QString::fromUtf8(Value);
    if (!Text.isEmpty()) Table[QString::fromLatin1(Name)] = Text;
}

} // namespace

TVersionRecord ProgramVersionRecord()
{
    TVersionRecord Record;
    Record.FileVersionMS = Halves(ORVANTA_VERSION_MAJOR, ORVANTA_VERSION_MINOR);
    Record.FileVersionLS = Halves(ORVANTA_VERSION_PATCH, ORVANTA_VERSION_TWEAK);
    Record.ProductVersionMS = Record.FileVersionMS;
    Record.ProductVersionLS = Record.FileVersionLS;
    Record.Translations = {{0x0409, 0x04E4}};
    auto& Table = Record.StringTables[QStringLiteral("040904E4")];
    AddEntry(Table, "ProductName", ORVANTA_PRODUCT_NAME);
    AddEntry(Table, "Comments", ORVANTA_COMMENTS);
    AddEntry(Table, "LegalCopyright", ORVANTA_COPYRIGHT);
    AddEntry(Table, "Web site", ORVANTA_WEB_SITE);
    return Record;
}
