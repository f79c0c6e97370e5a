#pragma once
#include "common/AppDir.h"

#include <QString>

// Which folder the program keeps its files in. A portable copy (the build's
// app folder, a folder copied to a USB stick) keeps them beside the
// executable, where the shipped files already lie. An installed program's
// executable sits in a system folder it must not write to, with the shipped
// files elsewhere; it works in the user's data folder instead.
struct AppFolderFacts {
    QString ownFolder;     // the executable's folder
    bool ownWritable = false;
    QString shippedFolder; // where the shipped application files lie
    QString dataFolder;    // the user's data folder for the program
};

// The folder to work in. The own folder when it holds the shipped files and
// can be written; otherwise the data folder.
QString chooseAppFolder(const AppFolderFacts &facts);

// Copies every file under from that is missing under to (folders made as
// needed), never overwriting, and makes to/data. The error text of the first
// file or folder that could not be made, or nothing.
QString copyMissingFiles(const QString &from, const QString &to);

// What main does once: decides the folder and, for the data folder, lays out
// the shipped files that are missing there. error is set when that failed.
AppDir prepareAppFolder(const AppFolderFacts &facts, QString *error);
