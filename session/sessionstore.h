#pragma once

#include "linefile.h"
#include "sessionlock.h"
#include "sessionwriter.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// The window's session folder: held by one window at a time, written in the
// background as the work changes, and never written over a file that was
// there but could not be read.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    enum State {
        Closed,
        Owned,
        // Another window works in the folder; this one leaves it alone.
        HeldElsewhere,
        // A lock names another machine; see takeOver().
        HeldOnOtherMachine,
        // The folder cannot be made or locked, so nothing can be kept there.
        Unavailable,
    };

    static const QString lockFileName;

    explicit SessionStore(QObject *parent = nullptr);
    ~SessionStore() override;

    State open(const QString &directory);
    State state() const;
    // Who holds the folder when it is held elsewhere.
    SessionLock::Holder lockHolder() const;
    // Takes the folder another machine's lock holds, on the user's word.
    State takeOver();
    QString directory() const;
    QString filePath(const QString &name) const;

    // The file is kept as it is for the rest of the run.
    void protect(const QString &fileName);
    void assumeWritten(const QString &fileName, const QStringList &lines);
    // The file was read from another encoding: it stays as it is until the
    // work changes, and its original is kept beside it when first rewritten.
    void keepUntilChanged(const QString &fileName, const QStringList &lines);
    // At the end of the run: a file gone since it was last read or written
    // is written again; one another program changed is left as it is (false).
    bool writeFinal(const QString &fileName, const QStringList &lines, LineFile::Ending ending);

    // Into the owned folder, in the background.
    void follow(const QString &name, const QStringList &lines, LineFile::Ending ending);
    // Into any file, in the background; false when the file is protected or
    // in the folder another window holds.
    bool write(const QString &fileName, const QStringList &lines, LineFile::Ending ending);
    void waitUntilWritten();
    QList<SessionWriter::Failure> takeFailures();

signals:
    void writeFailed();

private:
    static QString key(const QString &fileName);
    bool isProtected(const QString &fileName) const;

    SessionWriter m_writer;
    std::unique_ptr<SessionLock> m_lock;
    QString m_directory;
    State m_state = Closed;
    QSet<QString> m_protected;
};
