#pragma once

#include <QString>

// The session's own choices, kept beside its two text files in settings.ini
// (INI format), so they travel with the session. A session without the file
// has every choice at its default.
class SessionSettings
{
public:
    static const QString fileName;

    explicit SessionSettings(const QString &directory);

    QString filePath() const;
    // Whether stop words match in all their word forms; off by default.
    bool wordForms() const;
    // False when the file cannot be written; errorString() then says why.
    bool setWordForms(bool on);
    QString errorString() const;

private:
    QString writeFailureReason() const;

    QString m_directory;
    QString m_error;
};
