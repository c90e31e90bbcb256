#include "listfiles.h"

#include "filemessages.h"
#include "linefile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

QString textFileFilter()
{
    return tr("Текстовый файл (*.txt)");
}

} // namespace

ListFiles::ListFiles(QString *dialogFolder)
    : m_folder(dialogFolder)
{
}

bool ListFiles::loadStopWords(QStringList *words)
{
    const QString fileName =
        QFileDialog::getOpenFileName(nullptr, tr("Загрузка минус-слов"), *m_folder, textFileFilter());
    if (fileName.isEmpty())
        return false;
    remember(fileName);
    QString error;
    LineFile::Decoding decoding;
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
    const QString fileName = chooseToSave(tr("Сохранение минус-слов"), textFileFilter());
    QString error;
    if (!fileName.isEmpty() && !LineFile::write(fileName, words, LineFile::EveryLineTerminated, &error))
        FileMessages::writeFailed(tr("Ошибка сохранения минус-слов"), fileName, error);
}

void ListFiles::saveRemovedLines(const QStringList &lines)
{
    const QString fileName = chooseToSave(tr("Сохранение удалённых строк"), QString());
    QString error;
    if (!fileName.isEmpty() && !LineFile::write(fileName, lines, LineFile::FinalLineFeedIsEmptyLine, &error))
        FileMessages::writeFailed(tr("Ошибка сохранения удалённых строк"), fileName, error);
}

QString ListFiles::chooseToSave(const QString &title, const QString &filter)
{
    const QString fileName = QFileDialog::getSaveFileName(nullptr, title, *m_folder, filter);
    if (!fileName.isEmpty())
        remember(fileName);
    return fileName;
}

void ListFiles::remember(const QString &fileName)
{
    *m_folder = QFileInfo(fileName).absolutePath();
}
