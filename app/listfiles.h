#pragma once

#include <QString>
#include <QStringList>

class FileDialogs;

// The stop-word list and the removed lines to and from files the user
// picks. Stop-word files hold one entry a line, as the session keeps them;
// they are read as a source text is, and everything is written as the
// result is: every failure said in a box, the old file never left worse.
// The dialogs are the window's, and move its folder to the file chosen.
class ListFiles
{
public:
    explicit ListFiles(FileDialogs *dialogs);

    // False when cancelled or unreadable.
    bool loadStopWords(QStringList *words);
    void saveStopWords(const QStringList &words);
    void saveRemovedLines(const QStringList &lines);

private:
    QString chooseToSave(const QString &title);

    FileDialogs *m_dialogs;
};
