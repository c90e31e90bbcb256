#pragma once

#include <QSettings>

// The user's settings for the program, where the desktop keeps them:
// clearlines/clearlines.conf under the user's config folder
// ($XDG_CONFIG_HOME, normally ~/.config).
class UserSettings : public QSettings
{
    Q_OBJECT

public:
    UserSettings();

    // Writes what was set. The settings only spare the user some clicks, so
    // a failure is said on the terminal rather than in a box in the way.
    void store();
};
