// SPDX-License-Identifier: GPL-3.0-or-later
// Saved scans in ncdu's export format, written; see SavedScan.h. SavedScanReader.cpp reads them.
#include "SavedScan.h"

#include "JsonText.h"
#include "TreeWalk.h"

namespace {

// ncdu's extended field for the time of the last change, where the site gave one.
void WriteTime(std::ostream& Out, const TFolderData* Data)
{
    if (Data && Data->HasTime()) Out << ", \"mtime\": " << Data->Time();
}

// A file, a link or another entry that is not a folder, with its disk size.
void WriteFileInfo(std::ostream& Out, std::string_view Name, const TFolderData& Data,
                   double Allowance)
{
    // A hard link's repeat takes no room of its own: no allowance either.
    Out << "{\"name\": " << JsonName(Name) << ", \"asize\": " << JsonNumber(Data.Size())
        << ", \"dsize\": " << JsonNumber(Data.Size() + Data.FileCount() * Allowance);
    WriteTime(Out, &Data);
    if (Data.Kind != TEntryKind::File) Out << ", \"notreg\": true";
    if (Data.Kind == TEntryKind::Link) Out << ", \"mode\": " << kSavedLinkMode;
    if (Data.IsHardLinkRepeat()) Out << ", \"" << kSavedHardLinkKey << "\": true";
    Out << "}";
}

void WriteFolderInfo(std::ostream& Out, std::string_view Name, const TFolderList& Folder,
                     const TFolderData* Data)
{
    // A listing gives a folder no size of its own: ncdu adds its entries up itself.
    Out << "[{\"name\": " << JsonName(Name) << ", \"asize\": 0, \"dsize\": 0";
    WriteTime(Out, Data);
    if (Folder.ReadError()) Out << ", \"read_error\": true";
    Out << "}";
}

} // namespace

void WriteSavedScan(std::ostream& Out, const TFolderList& Root, const TSavedScanHeader& Header)
{
    const double allowance = Header.ClusterSize * 0.5;
    Out << "[1, 2, {\"progname\": " << JsonName(Header.ProgramName)
        << ", \"progver\": " << JsonName(Header.ProgramVersion)
        << ", \"timestamp\": " << Header.Timestamp;
    if (Header.Quota) Out << ", \"quota\": " << JsonQuota(*Header.Quota);
    Out << "},\n";
    WriteFolderInfo(Out, Root.RootName(), Root, nullptr);
    WalkTree(Root, {[&](const TTreeVisit& visit) {
                        const std::string_view name = visit.List.Strings(visit.Index);
                        const TFolderData& data = visit.Data();
                        Out << ",\n";
                        if (data.ChildList()) {
                            WriteFolderInfo(Out, name.substr(1), *data.ChildList(), &data);
                            return true;
                        }
                        WriteFileInfo(Out, name, data, allowance);
                        return false;
                    },
                    [&](const TFolderList&, size_t) { Out << "]"; }});
    Out << "]\n";
}
