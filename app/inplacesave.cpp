/*
 * Guards a save that must overwrite a file in place with a copy of the old content in the cache
 * folder. prepare decides whether this is needed, asks the user, makes the copy and keeps its path
 * in m_copy; the caller writes the file and then calls finish, which deletes it. Each ".copy" file
 * has a sibling ".origin" file holding the encoded absolute path of the file it was made of, and
 * tellLeftBehind lists every copy still present with that path.
 */
#include "inplacesave.h"

#include "linefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

const QString copySuffix = QStringLiteral(".copy");
const QString originSuffix = QStringLiteral(".origin");

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

bool ask(const QString &fileName, const QString &copy)
{
    return QMessageBox::question(
               nullptr, tr("Запись на месте"),
               tr("Файл «%1» нельзя заменить целиком: в его папку нельзя записать или у файла есть другие имена. "
                  "Его можно переписать на месте; если запись прервётся, файл останется наполовину старым. "
                  "Прежнее содержимое сначала будет скопировано в «%2» и удалено, когда запись закончится. "
                  "Переписать файл?")
                   .arg(shown(fileName), shown(copy)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// The copy, and beside it the name of the file it keeps.
bool makeCopy(const QString &fileName, const QString &copy)
{
    // The origin name swaps the .copy ending for .origin, so "a.txt.<stamp>.copy" pairs with
    // "a.txt.<stamp>.origin".
    QFile origin(copy.chopped(copySuffix.size()) + originSuffix);
    const QByteArray name = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    // Each step runs only if the one before succeeded; a short write or a failed flush makes the
    // whole preparation fail.
    return QDir().mkpath(QFileInfo(copy).absolutePath()) && QFile::copy(fileName, copy)
        && origin.open(QIODevice::WriteOnly) && origin.write(name) == name.size() && origin.flush();
}

void removeCopy(const QString &copy)
{
    QFile::remove(copy.chopped(copySuffix.size()) + originSuffix);
    QFile::remove(copy);
}

} // namespace

QString InPlaceSave::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/clearlines");
}

InPlaceSave::Outcome InPlaceSave::prepare(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile() || LineFile::canReplaceWhole(fileName))
        return NotNeeded;
    // The millisecond stamp keeps copies of files with the same name apart, so a copy left behind
    // earlier is not in the way of a new one.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    const QString copy = cacheFolder() + QLatin1Char('/') + QFileInfo(fileName).fileName() + QLatin1Char('.') + stamp
        + copySuffix;
    if (!ask(fileName, copy))
        return Refused;
    if (!makeCopy(fileName, copy)) {
        // Whatever part of the copy or its origin file was made is removed, so the next start does
        // not report it as left behind.
        removeCopy(copy);
        QMessageBox::critical(nullptr, tr("Запись на месте"),
                              tr("Не удалось скопировать прежнее содержимое файла «%1» в «%2», поэтому файл "
                                 "не записан.")
                                  .arg(shown(fileName), shown(copy)),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return Refused;
    }
    m_copy = copy;
    return Prepared;
}

void InPlaceSave::finish()
{
    if (!m_copy.isEmpty())
        removeCopy(m_copy);
    // Clearing means a second finish, or one after a prepare that did not return Prepared, removes
    // nothing.
    m_copy.clear();
}

void InPlaceSave::tellLeftBehind()
{
    const QDir folder(cacheFolder());
    QStringList found;
    for (const QString &name : folder.entryList({QStringLiteral("*") + copySuffix}, QDir::Files, QDir::Name)) {
        QFile origin(folder.filePath(name.chopped(copySuffix.size()) + originSuffix));
        // A copy whose origin file cannot be read is still listed, with the file it was made of
        // called unknown.
        const QString file = origin.open(QIODevice::ReadOnly) ? QFile::decodeName(origin.readAll()) : tr("неизвестно");
        found << tr("«%1» — копия файла «%2»").arg(shown(folder.filePath(name)), shown(file));
    }
    if (found.isEmpty())
        return;
    QMessageBox::warning(nullptr, tr("Копии после сбоя"),
                         tr("Запись файла на месте была прервана; прежнее содержимое осталось в копиях:\n%1\n"
                            "Проверьте файлы и удалите копии, когда они больше не нужны.")
                             .arg(found.join(QLatin1Char('\n'))));
}
