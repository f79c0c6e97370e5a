#pragma once
#include "common/AppDir.h"

#include <QTemporaryDir>

// A fresh application folder in a temporary folder, removed with the object.
// With withAssets, the shipped application folder (templates, set/, ts/, ...)
// is copied in first.
class TestAppDir {
public:
    explicit TestAppDir(bool withAssets = true);
    const AppDir &appDir() const { return appDir_; }
    QString path(const QString &relative) const { return appDir_.path(relative); }
    // Writes a file under the folder (creating its folders), bytes as given.
    void write(const QString &relative, const QByteArray &bytes) const;
    void remove(const QString &relative) const;

private:
    QTemporaryDir dir_;
    AppDir appDir_;
};
