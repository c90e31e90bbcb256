#pragma once

#include <QString>

// The window's file dialogs: they open in the folder of the last file loaded
// or saved, also in a later run, offer text files and all files, and the save
// dialog suggests a name after the source file and adds .txt to a name
// without an extension.
class FileDialogs
{
public:
    FileDialogs();

    // Empty when cancelled.
    QString askSourceFile() const;
    QString askResultFile() const;
    // Any other list, opened or saved the same way.
    QString askToOpen(const QString &title) const;
    QString askToSave(const QString &title, const QString &suggestedName = QString()) const;

    void rememberFolderOf(const QString &fileName);
    // The file the source text came from, for the name the save suggests.
    void rememberSourceFile(const QString &fileName);

    // "phrases.txt" and "phrases" give "phrases_clean.txt"; a .csv or .tsv
    // source keeps its extension, as its lines are kept as they were.
    static QString resultNameFor(const QString &sourceFileName);

private:
    QString m_folder;
    QString m_sourceFile;
};
