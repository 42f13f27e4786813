// The summary lines of one folder; see FolderSummary.h.
#include "FolderSummary.h"

#include "ByteUnits.h"
#include "ShownText.h"
#include "SiteSpace.h"
#include "TextRules.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

// A folder of this path gets the folders-space line even below the root: web hosts count
// the folders of the site's document root against the allowance.
constexpr char kDocumentRoot[] = "/htdocs/";

// What one unit is worth and how many decimals it is written with. A line's text and its number
// for the chart both take it, so that they agree.
struct TUnitFormat {
    double Divisor;
    int Decimals;
};

// File counts, growth and unknown codes share the default with bytes: divided by 1, no decimals.
TUnitFormat FormatFor(int unit)
{
    switch (unit) {
    case kUnitKB:
        return {kKilobyte, 1};
    case kUnitMB:
        return {kMegabyte, 3};
    default:
        return {1, 0};
    }
}

// The number a line shows: Value in the unit, rounded to its decimals as FormatValueText
// rounds it. The chart is given this number with the line, so that it need not read it back.
double RoundedValue(double Value, const TUnitFormat& Format)
{
    // With one decimal the scale is 10: 1.26 units become 12.6, round to 13 and give 1.3.
    const double scale = PowerOfTen(Format.Decimals);
    const double rounded = std::round(Value / Format.Divisor * scale) / scale;
    // A small negative value such as -0.04 rounds to minus zero, which is made a plain zero here.
    return rounded == 0 ? 0.0 : rounded;
}

// Value in the unit, fixed-point, with DecimalMark in place of the ".".
std::string LocalValueText(double Value, const TUnitFormat& Format, const std::string& DecimalMark)
{
    std::string text = FormatValueText(Value / Format.Divisor, Format.Decimals);
    // The mark may take more than one byte in UTF-8, hence a replacement of the string's part; a
    // unit without decimals has no point to find.
    if (const size_t point = text.find('.'); point != std::string::npos && DecimalMark != ".")
        text.replace(point, 1, DecimalMark);
    return text;
}

// A summary line, "value   label", built in one string with room for all of it: a folder of
// 100,000 entries makes 100,000 of them each time it is shown.
TSummaryLine MakeLine(double Value, const TUnitFormat& Format, const std::string& DecimalMark,
                      std::string_view RawName, std::string_view Suffix, const void* Object)
{
    TSummaryLine line{LocalValueText(Value, Format, DecimalMark), Object,
                      RoundedValue(Value, Format)};
    // sizeof counts the separator's closing zero as well, one byte more than needed. A name that
    // gets longer when made showable only costs another allocation.
    line.Text.reserve(line.Text.size() + sizeof kLineSeparator + RawName.size() + Suffix.size());
    line.Text.append(kLineSeparator);
    AppendShownUtf8(line.Text, RawName);
    line.Text.append(Suffix);
    return line;
}

} // namespace

std::string SummaryWord(const char* Text)
{
    // Text has to be marked for translation under "FolderSummary"; one without a translation comes
    // back in English.
    return QCoreApplication::translate("FolderSummary", Text).toStdString();
}

std::string EntrySuffix(const TFolderData& Data)
{
    if (Data.IsHardLinkRepeat()) return SummaryWord(kHardLinkSuffix);
    const TReadError* error = Data.ChildList() ? Data.ChildList()->ReadError() : nullptr;
    if (!error) return {};
    // An error without a reply text stands for listing lines that could not be read, and a cut
    // listing still gave some entries; only a reply without a cut means that the folder is
    // unreadable.
    const bool partly = error->Error.empty() || error->CutShort;
    return SummaryWord(partly ? kPartlyReadSuffix : kUnreadableSuffix);
}

std::string ReadErrorText(const TFolderList& List)
{
    const TReadError* error = List.ReadError();
    if (!error) return {};
    std::string text = ShownUtf8(error->Error);
    if (error->CutShort)
        text = QCoreApplication::translate("FolderSummary", "The server cut the listing short: %1")
                   .arg(QString::fromStdString(text))
                   .toStdString();
    if (error->UnreadLines > 0) {
        // Joins the two causes when both are present, as in "<reply>; 3 listing line(s) could not
        // be read".
        if (!text.empty()) text += "; ";
        text += QCoreApplication::translate("FolderSummary", "%n listing line(s) could not be read",
                                            nullptr, int(error->UnreadLines))
                    .toStdString();
    }
    return text;
}

std::string EntryHint(const TFolderData* Data, const std::string& Label)
{
    if (!Data || !Data->ChildList()) return Label;
    const std::string error = ReadErrorText(*Data->ChildList());
    return error.empty() ? Label : Label + ": " + error;
}

// The higher bits are masked off: 0x0103 gives 3, the file count.
int UnitCode(int32_t Units) { return Units & 0xFF; }

double EntryValue(double Size, int32_t FileCount, const TSummaryOptions& Options)
{
    if (UnitCode(Options.Units) == kUnitFileCount) return FileCount;
    // Ten files with clusters of 4,096 bytes add 10 * 2,048 = 20,480 bytes. The factor 0.5 makes
    // the sum floating-point, so an odd cluster size loses nothing and the product cannot overflow
    // an integer.
    return Size + FileCount * (Options.ClusterSize * 0.5);
}

std::string LocaleDecimalMark() { return QLocale().decimalPoint().toStdString(); }

std::string ValueText(double Value, int Unit)
{
    return ValueText(Value, Unit, LocaleDecimalMark());
}

std::string ValueText(double Value, int Unit, const std::string& DecimalMark)
{
    return LocalValueText(Value, FormatFor(Unit), DecimalMark);
}

double ShownValue(double Value, int Unit) { return RoundedValue(Value, FormatFor(Unit)); }

TFolderSummary SummarizeFolder(const TFolderList& List, const TSummaryOptions& Options,
                               const TSiteQuota* SiteQuota)
{
    const int unit = UnitCode(Options.Units);
    const TUnitFormat format = FormatFor(unit);
    const std::string decimalMark = LocaleDecimalMark();

    TFolderSummary summary;
    summary.Lines.reserve(List.Count() + 2);
    for (size_t i = 0; i < List.Count(); ++i) {
        const TFolderData& data = *List.Objects(i);
        const double value = EntryValue(data.Size(), data.FileCount(), Options);
        summary.Lines.push_back(
            MakeLine(value, format, decimalMark, List.Strings(i), EntrySuffix(data), &data));
        // Adds the values before rounding, so that the remainders worked out below do not gather
        // the rounding of each line.
        summary.Sum += value;
    }
    // The lines below are amounts of bytes and have no meaning beside file counts.
    if (unit == kUnitFileCount) return summary;

    const auto addFixedLine = [&](double value, const char* label) {
        // A remainder of zero or less, as when the files exceed the allowance, gets no line. The
        // null object tells these lines from entries.
        if (value > 0)
            summary.Lines.push_back(
                MakeLine(value, format, decimalMark, SummaryWord(label), {}, nullptr));
    };
    const std::optional<int64_t> siteFree = SiteQuota ? AccountFree(*SiteQuota) : std::nullopt;
    // An allowance set in the options goes before what the site said: 1,000 allowed and 700 in the
    // entries leave 300 free.
    if (List.IsRoot && Options.BytesAllowed != 0) {
        addFixedLine(Options.BytesAllowed - summary.Sum, kFreeSpaceLabel);
    } else if (List.IsRoot && siteFree) {
        // The free space can be known without the used space; the free line then stands alone.
        // With 500 used and 450 in the entries, 50 are other use.
        if (const std::optional<int64_t> used = SiteQuota->Used)
            addFixedLine(double(*used) - summary.Sum, kOtherUseLabel);
        addFixedLine(double(*siteFree), kFreeSpaceLabel);
    }
    if (HasFoldersSpaceLine(List, Options))
        summary.Lines.push_back(MakeLine(FoldersSpace(List, Options), format, decimalMark,
                                         SummaryWord(kFoldersSpaceLabel), {}, nullptr));
    return summary;
}

bool HasFoldersSpaceLine(const TFolderList& List, const TSummaryOptions& Options)
{
    // The path is compared whole, so "/htdocs/" gets the line and a folder below it does not.
    return UnitCode(Options.Units) != kUnitFileCount && Options.IncludeFolders &&
           (List.IsRoot || List.Path() == kDocumentRoot);
}

double FoldersSpace(const TFolderList& List, const TSummaryOptions& Options)
{
    // Widened before multiplying: 40,000 folders of 65,536 bytes make 2,621,440,000, more than 32
    // signed bits hold.
    return static_cast<double>(int64_t(Options.ClusterSize) * List.FolderCount);
}
