#include "usersettings.h"

UserSettings::UserSettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("clearlines"),
                QStringLiteral("clearlines"))
{
}
