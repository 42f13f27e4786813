// What the pointer resting on an entry (a line, slice, ring segment or tile) shows of it.
#pragma once

#include "FolderTree.h"

#include <QString>

#include <string>

// Label (with what kept a folder from being read), then the entry's size in a readable unit
// and its share of FolderBytes, the files inside a folder, and the time of its last change
// where the site gave one. Data may be none: a fixed line has only its label.
QString EntryDetails(const TFolderData* Data, const std::string& Label, double FolderBytes);
// The same for the folder shown itself.
QString FolderDetails(const TFolderList& Folder);
// Of Count entries gathered into one "other" slice, segment or tile, of Value in all (bytes,
// or files when InFiles) out of FolderValue.
QString OtherDetails(uint32_t Count, double Value, double FolderValue, bool InFiles);
