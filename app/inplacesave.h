#pragma once

#include <QString>

// A save onto a file that cannot be replaced whole (its folder cannot be
// written, or it has other names) rewrites it in place, where a crash
// half-way would leave it half old, half new. So the user is asked first,
// and the old content is copied to the user's cache folder
// ($XDG_CACHE_HOME/clearlines) until the new one is complete; a copy a
// crash left behind is named at the next start.
class InPlaceSave
{
public:
    enum Outcome { NotNeeded, Refused, Prepared };

    // For fileName, before it is written: NotNeeded when it can be replaced
    // whole; Refused when the user says no or no copy can be made (said in
    // a box); Prepared when the copy is made and the file may be written.
    Outcome prepare(const QString &fileName);
    // After the write, whether it went well or not: the file is then whole.
    void finish();

    static QString cacheFolder();
    // Copies left behind, each with the file it was made of.
    static void tellLeftBehind();

private:
    QString m_copy;
};
