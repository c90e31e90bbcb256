#include "settingssandbox.h"

#include <QSettings>

// Native and INI settings are the same files on this system.
SettingsSandbox::SettingsSandbox()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

bool SettingsSandbox::isValid() const
{
    return m_dir.isValid();
}

QString SettingsSandbox::path() const
{
    return m_dir.path();
}
