/*
 * Composes the window's modal boxes about files. Every message shows the file as an absolute path
 * with the platform's separators, and a read or write failure passes the raw reason through
 * FailureReason::inRussian before it is put in. The boxes have no parent and only an OK button.
 */
#include "filemessages.h"

#include "failurereason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

void FileMessages::readFailed(const QString &title, const QString &fileName, const QString &reason,
                              const QString &consequence)
{
    // The consequence is appended after the sentence with its full stop, so it reads as a line of
    // its own.
    QString text = tr("Не удалось прочитать файл «%1»: %2.").arg(shown(fileName), FailureReason::inRussian(reason));
    if (!consequence.isEmpty())
        text += QLatin1Char('\n') + consequence;
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

// A failed write leaves a file as it was and creates none, so what is there
// now tells whether there was an old content to keep.
void FileMessages::writeFailed(const QString &title, const QString &fileName, const QString &reason)
{
    QString text = tr("Не удалось записать файл «%1»: %2.").arg(shown(fileName), FailureReason::inRussian(reason));
    const QFileInfo target(fileName);
    // A symbolic link that points nowhere is not a file and does not exist, but is a link, so it
    // gets neither remark rather than a false "not created".
    if (target.isFile())
        text += QLatin1Char(' ') + tr("Прежнее содержимое файла сохранено.");
    else if (!target.exists() && !target.isSymLink())
        text += QLatin1Char(' ') + tr("Файл не создан.");
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void FileMessages::showDecoding(const QString &fileName, const LineFile::Decoding &decoding)
{
    QString text;
    // Any decoding other than UTF-8 is named; for UTF-8 the only thing left to tell is the count
    // of bytes that broke its rules.
    if (decoding.used != "UTF-8")
        text = tr("Файл «%1» записан не в UTF-8; он прочитан в кодировке %2. Сохраняться текст будет в UTF-8.")
                   .arg(shown(fileName), QString::fromLatin1(decoding.used));
    else
        text = tr("В файле «%1» есть байты не по правилам UTF-8 (%2); они показаны особыми знаками "
                  "и при сохранении будут записаны как были.")
                   .arg(shown(fileName)).arg(decoding.strayBytes);
    QMessageBox::information(nullptr, tr("Кодировка файла"), text, QMessageBox::Ok, QMessageBox::NoButton);
}
