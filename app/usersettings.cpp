/*
 * Keeps user settings in the native per-user store, and on a failed write warns on the terminal
 * instead of failing.
 */
#include "usersettings.h"

#include <QDir>

UserSettings::UserSettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("clearlines"),
                QStringLiteral("clearlines"))
{
}

void UserSettings::store()
{
    // Flushing first lets status() report whether this write reached the file.
    sync();
    if (status() != QSettings::NoError)
        qWarning("clearlines: cannot write the settings to %s", qPrintable(QDir::toNativeSeparators(fileName())));
}
