#pragma once

#include <QTemporaryDir>

// While it lives, the user's settings of this process are read and written
// in a folder of their own, empty at first, so a test starts as a first run
// and leaves the user's real settings alone.
class SettingsSandbox
{
public:
    SettingsSandbox();

    bool isValid() const;
    QString path() const;

private:
    QTemporaryDir m_dir;
};
