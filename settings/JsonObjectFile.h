// One JSON object in a file that a person may read and edit and that several copies of the
// program may change at once: the settings files and the record of trusted servers.
#pragma once

#include <QJsonObject>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The object in File; nothing when it is missing, cannot be read or holds no JSON object.
std::optional<QJsonObject> ReadJsonObject(const QString& File);

// True when File is a file this user may both read and write.
bool IsUsableFile(const QString& File);

// The lock (File + ".lock") that keeps other copies of the program from changing File at the
// same time, held until it is destroyed. A lock left behind is taken over at once: one that
// names no process (empty or unreadable), a process that no longer runs on this host, or one
// held far longer than a change takes. A lock another copy holds is waited for up to Wait;
// nothing when it is still held then.
std::unique_ptr<QLockFile> LockForChange(const QString& File, std::chrono::milliseconds Wait);

// What a change does with a file that is there but holds no JSON object.
enum class TUnreadableObject {
    StartAfresh, // it had nothing left to keep: start from an empty object
    LeaveAlone,  // it may hold what a person meant to write: change nothing
};

// Changes the object in File whole or not at all. Locks it against other copies of the program
// (LockForChange, waiting up to 10 seconds), reads it (a missing file is an
// empty object), lets Change edit it and replaces the whole file by an atomic rename, so that
// the old file stays whole until the new one is complete. A file that cannot be both read and
// written is left alone. A new file, and the folders above it, are made; the file is readable
// by its owner only. False when nothing was written.
bool ChangeJsonObject(const QString& File, TUnreadableObject Unreadable,
                      const std::function<void(QJsonObject&)>& Change);
