#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Raw file access for tests, so expectations do not go through the readers
// and writers under test.
namespace TestFiles {

// Creates missing parent directories; false when anything fails.
bool write(const QString &path, const QByteArray &bytes);
QByteArray read(const QString &path);
// Names in the directory, hidden ones included, without "." and "..".
QStringList entries(const QString &directory);

} // namespace TestFiles
