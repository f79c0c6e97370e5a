#pragma once
#include <QFile>
#include <QString>

#include <optional>
#include <utility>

// Putting a finished work file in its place, and telling which file a name
// holds. Linux and Windows differ here (a plain rename replaces a file on
// one and refuses on the other), so both ways live in this one place.
namespace filereplace {

// Renames from to to in one step, replacing a file there; an older file is
// never removed first. The system's reason when it failed.
std::optional<QString> renameOver(const QString &from, const QString &to);

// Renames from to to only while no file has that name: nothing that appeared
// meanwhile is replaced. from is gone afterwards either way; false when the
// name was taken or the rename failed.
bool renameNew(const QString &from, const QString &to);

// Writes what the open file holds through to the disk.
bool flushToDisk(QFile &file);

// The file now at a name as (device, file number); zeros when there is none.
// Another file put in its place has another identity.
std::pair<quint64, quint64> fileIdentity(const QString &path);

} // namespace filereplace
