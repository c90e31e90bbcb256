#pragma once

#include <QString>
#include <QStringList>

// The stop-word list and the removed lines to and from files the user
// picks. Stop-word files hold one entry a line, as the session keeps them;
// they are read as a source text is, and everything is written as the
// result is: every failure said in a box, the old file never left worse.
// The dialogs open in the folder given and move it to the file chosen.
class ListFiles
{
public:
    explicit ListFiles(QString *dialogFolder);

    // False when cancelled or unreadable.
    bool loadStopWords(QStringList *words);
    void saveStopWords(const QStringList &words);
    void saveRemovedLines(const QStringList &lines);

private:
    // The removed lines, like the result, are offered no file type.
    QString chooseToSave(const QString &title, const QString &filter);
    void remember(const QString &fileName);

    QString *m_folder;
};
