// The rows of the space tables; see SpaceTableRows.h.
#include "SpaceTableRows.h"

#include "ShownText.h"
#include "SpaceTables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace {

// Looks a text up at run time under the same context name that the QT_TRANSLATE_NOOP marks below
// carry. The two must agree: a text extracted under one context is not found under another, and
// translate then hands back the English source.
QString Translated(const char* Text)
{
    return QCoreApplication::translate("TFormSpaceTables", Text);
}

// The type names the reports use, for people.
QString TypeLabel(TFileType Type)
{
    // Indexed by the type's numeric value, so each label has to stand at the position of its
    // TFileType. The marks only tag the strings for extraction; the lookup waits for the call,
    // when the translations are installed.
    static constexpr const char* kLabels[kFileTypeCount] = {
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Images"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Video"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Audio"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Archives"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Databases"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Logs"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Documents"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Code"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Fonts"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Mail"),
        QT_TRANSLATE_NOOP("TFormSpaceTables", "Other"),
    };
    return Translated(kLabels[int(Type)]);
}

double ShareOf(double Size, const TFolderList& Folder)
{
    // An empty folder, or one whose files are all of zero bytes, gives 0 instead of a division by
    // zero. 50 bytes of a total of 200 give 0.25.
    return Folder.Total > 0 ? Size / Folder.Total : 0;
}

TSpaceRow RowOf(QString Label, const TShareGrowth& Share, const TFolderList& Folder, bool Compared)
{
    TSpaceRow row;
    row.Label = std::move(Label);
    row.Size = Share.Now.Size;
    row.Files = Share.Now.Files;
    row.Share = ShareOf(Share.Now.Size, Folder);
    // Left unset outside a comparison, which the window shows as a blank cell; a growth of exactly
    // 0 in a comparison is set and does get a text.
    if (Compared) row.Growth = Share.Growth();
    return row;
}

std::vector<TSpaceRow> LargestRows(const TFolderList& Folder)
{
    std::vector<TSpaceRow> rows;
    for (const TLargestFile& file : LargestFiles(Folder, kLargestFilesShown)) {
        TSpaceRow row;
        row.Label = ShownText(file.Path);
        if (file.Time)
            row.When = QDateTime::fromSecsSinceEpoch(*file.Time, QTimeZone::utc())
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        row.Size = file.Size;
        row.Files = 1;
        row.Share = ShareOf(file.Size, Folder);
        // Folder and Index lead back to the entry in the tree, so the row is usable only as long
        // as that tree lives.
        row.Folder = file.Folder;
        row.Index = file.Index;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::vector<TSpaceRow> SpaceRows(TSpaceView View, const TFolderList& Folder,
                                 const TFolderList* Then, int64_t Now)
{
    if (View == TSpaceView::LargestFiles) return LargestRows(Folder);
    const TSpaceTables now = SpaceTablesOf(Folder, Now);
    const TSpaceTables then = Then ? SpaceTablesOf(*Then, Now) : TSpaceTables{};
    const bool compared = Then != nullptr;
    std::vector<TSpaceRow> rows;
    if (View == TSpaceView::ByType) {
        for (const TTypeGrowth& type : TypeGrowth(now, then)) {
            rows.push_back(RowOf(TypeLabel(type.Type), type.Share, Folder, compared));
            rows.back().Type = type.Type;
        }
        return rows;
    }
    for (const TYearGrowth& year : YearGrowth(now, then)) {
        rows.push_back(RowOf(year.Year
                                 ? QString::number(*year.Year)
                                 : Translated(QT_TRANSLATE_NOOP("TFormSpaceTables", "(no date)")),
                             year.Share, Folder, compared));
        // The row of undated files has no year to match months against, and reading *year.Year
        // below would be invalid for it.
        if (!year.Year) continue;
        for (const TMonthShare& month : now.Months) {
            // The last twelve months can span two years, so each year picks out its own: with Now
            // in March 2024, April to December 2023 go below 2023.
            if (month.Year != *year.Year || month.Share.Files == 0) continue;
            TSpaceRow row =
                RowOf(QLocale().standaloneMonthName(month.Month), {month.Share, {}}, Folder, false);
            row.Month = true;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
