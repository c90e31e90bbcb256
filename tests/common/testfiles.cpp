/*
 * Writes, reads and lists files with plain QFile and QDir calls.
 */
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestFiles {

bool write(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // Succeeds only when the open works and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // On failure the result is readable text naming the path, so a comparison shows it.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot open ") + path.toUtf8() + '>';
    return file.readAll();
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

} // namespace TestFiles
