#pragma once

#include <QString>

// The reason a file could not be read or written, as the window says it:
// the common system errors, Qt's own texts for them and the line files'
// texts in Russian; any other reason as the system gave it.
class FailureReason
{
public:
    static QString inRussian(const QString &reason);
};
