/*
 * Runs the load and save of the stop-word list and of the removed lines through the shared
 * FileDialogs and LineFile. Every chosen file moves the dialogs' folder, failures are told through
 * FileMessages, and a cancelled dialog does nothing.
 */
#include "listfiles.h"

#include "filedialogs.h"
#include "filemessages.h"
#include "linefile.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

} // namespace

ListFiles::ListFiles(FileDialogs *dialogs)
    : m_dialogs(dialogs)
{
}

bool ListFiles::loadStopWords(QStringList *words)
{
    const QString fileName = m_dialogs->askToOpen(tr("Загрузка минус-слов"));
    if (fileName.isEmpty())
        return false;
    m_dialogs->rememberFolderOf(fileName);
    QString error;
    LineFile::Decoding decoding;
    // The same line mode is used here and in saveStopWords, so the list is read the way it is
    // written.
    if (!LineFile::read(fileName, LineFile::EveryLineTerminated, words, &error, &decoding)) {
        FileMessages::readFailed(tr("Ошибка при загрузке минус-слов"), fileName, error);
        return false;
    }
    if (!decoding.isPlainUtf8())
        FileMessages::showDecoding(fileName, decoding);
    return true;
}

void ListFiles::saveStopWords(const QStringList &words)
{
    const QString fileName = chooseToSave(tr("Сохранение минус-слов"));
    QString error;
    if (!fileName.isEmpty() && !LineFile::write(fileName, words, LineFile::EveryLineTerminated, &error))
        FileMessages::writeFailed(tr("Ошибка сохранения минус-слов"), fileName, error);
}

void ListFiles::saveRemovedLines(const QStringList &lines)
{
    const QString fileName = chooseToSave(tr("Сохранение удалённых строк"));
    QString error;
    // Removed lines use FinalLineFeedIsEmptyLine, unlike the stop words, which use
    // EveryLineTerminated.
    if (!fileName.isEmpty() && !LineFile::write(fileName, lines, LineFile::FinalLineFeedIsEmptyLine, &error))
        FileMessages::writeFailed(tr("Ошибка сохранения удалённых строк"), fileName, error);
}

QString ListFiles::chooseToSave(const QString &title)
{
    const QString fileName = m_dialogs->askToSave(title);
    // The folder is remembered before the write, so it moves even when the write then fails.
    if (!fileName.isEmpty())
        m_dialogs->rememberFolderOf(fileName);
    return fileName;
}
