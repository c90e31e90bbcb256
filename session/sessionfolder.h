#pragma once

#include "sessionstore.h"

#include <QString>

// Where the window keeps its session: "last_session" in the working folder
// when it can be made and written there, as always; otherwise the same name
// in the user's data folder, so the work of a session is never lost without
// a word. A session found in the working folder is carried over once, unless
// the data folder already holds one.
class SessionFolder
{
public:
    struct Choice
    {
        SessionStore::State state = SessionStore::Closed;
        // The folder read at start; empty when none is.
        QString readFrom;
        // What the user is told at start; empty when the session is where it always was.
        QString notice;
    };

    // $XDG_DATA_HOME/clearlines/last_session, normally ~/.local/share/clearlines/last_session.
    static QString dataFolder();
    // Opens store in the folder chosen.
    static Choice open(SessionStore *store, const QString &workingFolder);

private:
    static Choice openInDataFolder(SessionStore *store, const QString &workingFolder);
    static bool holdsSession(const QString &folder);
};
