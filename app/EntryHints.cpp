// Entry hover texts; see EntryHints.h.
#include "EntryHints.h"

#include "ChartLook.h"
#include "FolderSummary.h"
#include "GrowthSummary.h"
#include "NameText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace {

// Builds hover texts line by line, with shares and dates in the user's locale, and joins the lines
// with line breaks. EntryDetails adds a line only where the entry has something to tell, while
// OtherDetails chooses between a size and a file count.
QString Share(double Part, double Whole)
{
    // Written as a negation so that a NaN is turned away along with zero; SizeLine then leaves the
    // share out. A part of 50 in a whole of 400 gives 12.5.
    if (!(Whole > 0)) return {};
    return QCoreApplication::translate("EntryHints", "%1 % of the folder shown")
        .arg(QLocale().toString(100 * Part / Whole, 'f', 1));
}

QString SizeLine(double Bytes, double FolderBytes)
{
    const QString size = QString::fromStdString(HumanSizeText(Bytes));
    const QString share = Share(Bytes, FolderBytes);
    return share.isEmpty() ? size : size + ", " + share;
}

QString FilesLine(int32_t Files)
{
    return QCoreApplication::translate("EntryHints", "%n files inside", nullptr, Files);
}

QString HardLinkLine()
{
    return QCoreApplication::translate(
        "EntryHints", "A hard link to a file counted at another name: its bytes count there");
}

QString TimeLine(uint32_t Time)
{
    // The seconds are counted from 1970 in UTC, and the date is shown in the computer's local
    // time.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(Time);
    return QCoreApplication::translate("EntryHints", "Last changed %1")
        .arg(QLocale().toString(when, QLocale::ShortFormat));
}

} // namespace

QString EntryDetails(const TFolderData* Data, const std::string& Label, double FolderBytes)
{
    QStringList lines{QString::fromStdString(EntryHint(Data, Label))};
    if (!Data) return lines.join('\n');
    lines << SizeLine(Data->Size(), FolderBytes);
    if (Data->IsHardLinkRepeat()) lines << HardLinkLine();
    if (Data->ChildList()) lines << FilesLine(Data->FileCount());
    if (Data->HasTime()) lines << TimeLine(Data->Time());
    return lines.join('\n');
}

QString FolderDetails(const TFolderList& Folder)
{
    return QStringList{QString::fromStdString(ShownUtf8(Folder.Path())),
                       QString::fromStdString(HumanSizeText(Folder.Total)),
                       FilesLine(Folder.FileCount)}
        .join('\n');
}

QString OtherDetails(uint32_t Count, double Value, double FolderValue, bool InFiles)
{
    const QString amount = InFiles ? FilesLine(int32_t(Value)) : SizeLine(Value, FolderValue);
    QStringList lines{OtherLabel(Count), amount};
    // SizeLine has already put the share beside a size, so only a file count needs it as a line of
    // its own.
    if (InFiles && FolderValue > 0) lines << Share(Value, FolderValue);
    return lines.join('\n');
}
