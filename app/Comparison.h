// The earlier scan the window shows beside the tree on screen, followed from folder to folder:
// each folder shown is put beside the folder at its place in the older tree.
#pragma once

#include "GrowthSummary.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

// Owns the older tree while the comparison is on, and the hints of the lines it gave last.
// Plain data: the window shows what Follow returns.
class TComparison {
public:
    bool Active() const { return OlderRoot != nullptr; }
    // From now on folders are compared with Older; Label names it for people ("the scan of
    // <date>", say).
    void Start(std::unique_ptr<TFolderList> Older, QString Label);
    // Frees the older tree; nothing is compared until the next Start.
    void Stop();
    const QString& Label() const { return OlderLabel; }

    // The folder of the older tree at the place Shown has under its own root; none when the
    // older scan had no such folder, or while nothing is compared.
    const TFolderList* SameFolder(const TFolderList& Shown) const;
    // Shown beside its same folder, by growth (while nothing is compared, every entry is new);
    // keeps the lines' hints for Hint.
    TGrowthSummary Follow(const TFolderList& Shown, const TSummaryOptions& Options);
    // The hint of line Row of the summary Follow gave last; none past its lines or once
    // stopped.
    const std::string* Hint(size_t Row) const;

private:
    std::unique_ptr<TFolderList> OlderRoot;
    QString OlderLabel;
    std::vector<std::string> Hints;
};
