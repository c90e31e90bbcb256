#pragma once

#include "linefile.h"

#include <QString>

// The window's messages about files: a failed read or write names the file
// and the reason (see FailureReason), and a text that was not plain UTF-8
// says how it was read.
class FileMessages
{
public:
    // consequence, when given, follows on a line of its own.
    static void readFailed(const QString &title, const QString &fileName, const QString &reason,
                           const QString &consequence = QString());
    static void writeFailed(const QString &title, const QString &fileName, const QString &reason);
    static void showDecoding(const QString &fileName, const LineFile::Decoding &decoding);
};
