/*
 * Chooses the folder where the session is kept. open first tries the working folder. Only when the
 * store calls it Unavailable does it fall back to the data folder, choosing there which folder to
 * read first and what notice to show. The returned Choice carries the store's state.
 */
#include "sessionfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A folder counts as holding a session when either of these files is readable.
const QStringList sessionFiles{QStringLiteral("source_text.txt"), QStringLiteral("stop_words.txt")};

// Uses the window's translation context, so these strings are translated with the window's own.
QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

} // namespace

QString SessionFolder::dataFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // cleanPath normalises the joined path, such as a doubled separator.
    return QDir::cleanPath(data + QStringLiteral("/clearlines/last_session"));
}

SessionFolder::Choice SessionFolder::open(SessionStore *store, const QString &workingFolder)
{
    Choice choice;
    choice.state = store->open(workingFolder);
    // Only Unavailable moves to the data folder; any other state but Owned leaves readFrom empty.
    if (choice.state == SessionStore::Unavailable)
        return openInDataFolder(store, workingFolder);
    if (choice.state == SessionStore::Owned)
        choice.readFrom = workingFolder;
    return choice;
}

SessionFolder::Choice SessionFolder::openInDataFolder(SessionStore *store, const QString &workingFolder)
{
    const QString data = dataFolder();
    const QString unusable = tr("Сессию нельзя хранить в папке «%1»: в неё нельзя записать.").arg(shown(workingFolder));
    Choice choice;
    // Read before the store opens the data folder.
    const bool dataHeldSession = holdsSession(data);
    choice.state = store->open(data);
    if (choice.state == SessionStore::Unavailable) {
        choice.notice = unusable + QLatin1Char(' ')
            + tr("Папка «%1» тоже недоступна для записи, поэтому сессия не будет сохранена.").arg(shown(data));
        return choice;
    }
    // Not Owned: nothing is read and no notice is given.
    if (choice.state != SessionStore::Owned)
        return choice;
    // A session already in the data folder wins over one in the working folder.
    if (dataHeldSession) {
        choice.readFrom = data;
        choice.notice = unusable + QLatin1Char(' ')
            + tr("Загружена сессия из папки «%1», там она и хранится.").arg(shown(data));
    } else if (holdsSession(workingFolder)) {
        // The working folder's session is read this once; later starts find it in the data folder.
        choice.readFrom = workingFolder;
        choice.notice = unusable + QLatin1Char(' ')
            + tr("Сессия загружена оттуда и дальше хранится в папке «%1».").arg(shown(data));
    } else {
        choice.readFrom = data;
        choice.notice = unusable + QLatin1Char(' ') + tr("Сессия хранится в папке «%1».").arg(shown(data));
    }
    return choice;
}

bool SessionFolder::holdsSession(const QString &folder)
{
    const QDir dir(folder);
    // Either file being readable is enough.
    return std::any_of(sessionFiles.cbegin(), sessionFiles.cend(),
                       [&dir](const QString &name) { return QFileInfo(dir.filePath(name)).isReadable(); });
}
