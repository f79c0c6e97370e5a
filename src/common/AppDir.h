#pragma once
#include <QString>

// The application folder: every file the program reads or writes lies under it.
// It is handed to whoever needs it; nothing reads the working directory.
class AppDir {
public:
    AppDir() = default;
    explicit AppDir(const QString &folder);

    // The folder with a trailing '/'.
    const QString &root() const { return root_; }
    // root() + relative, for relative parts such as "danju/Dj_No.txt".
    QString path(const QString &relative) const { return root_ + relative; }

private:
    QString root_;
};
