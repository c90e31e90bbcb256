/*
 * Reads and writes the word-forms switch in settings.ini in the session directory. Every call
 * opens a fresh QSettings on the file, so the only state kept is the last write error.
 */
#include "sessionsettings.h"

#include <QDir>
#include <QSaveFile>
#include <QSettings>

const QString SessionSettings::fileName = QStringLiteral("settings.ini");

namespace {

const QString wordFormsKey = QStringLiteral("matching/word_forms");

} // namespace

SessionSettings::SessionSettings(const QString &directory) : m_directory(directory)
{
}

QString SessionSettings::filePath() const
{
    return QDir(m_directory).filePath(fileName);
}

bool SessionSettings::wordForms() const
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    // A file that cannot be read counts as switched off.
    return settings.status() == QSettings::NoError && settings.value(wordFormsKey, false).toBool();
}

bool SessionSettings::setWordForms(bool on)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(wordFormsKey, on);
    // sync writes at once, so that status reports a failed write here.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    // Kept for errorString until the next failure.
    m_error = writeFailureReason();
    return false;
}

QString SessionSettings::errorString() const
{
    return m_error;
}

// QSettings keeps its reason to itself; a save file made the same way it
// makes its own finds it again.
QString SessionSettings::writeFailureReason() const
{
    QSaveFile probe(filePath());
    // If the probe opens, it is cancelled, so the existing settings file is left untouched and no
    // reason is found.
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("Unknown error");
}
