#pragma once

class QCoreApplication;

// Qt's own texts (the printer, file and font dialogs, the standard buttons) in
// Chinese, from the Qt translations the system has (Debian:
// qt6-translations-l10n), else from a "translations" folder beside the
// program. False when none was found: Qt then speaks English and nothing else
// changes.
bool installQtTranslations(QCoreApplication &app);
