/*
 * Stores the folder, appending '/' when it is missing, so path() only has to concatenate.
 */
#include "common/AppDir.h"

AppDir::AppDir(const QString &folder) : root_(folder)
{
    if (!root_.endsWith('/'))
        root_ += '/';
}
