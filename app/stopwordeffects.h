#pragma once

#include "stopwordtally.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class BackgroundRecount;
class KeptWordFormMatcher;
class QStringListModel;
class QTableView;
class RemovedLinesWindow;
class StopWordCountDelegate;
class StopWordMatching;
class StringListTextEdit;

// What each stop word does to the source, kept current off the GUI thread:
// every change of the source, of the list or of the matching mode asks for a
// recount, and the newest one, when ready, gives the stop-word table its
// counts and the removed-lines window its lines.
class StopWordEffects : public QObject
{
    Q_OBJECT

public:
    // The table gets the delegate that shows the counts.
    StopWordEffects(StringListTextEdit *source, QStringListModel *stopWords, QTableView *table,
                    StopWordMatching *matching, QObject *parent = nullptr);

    // Opens the window over the main window, or brings it to the front.
    void showRemovedLines(QWidget *mainWindow);
    // A recount is asked for and not yet delivered.
    bool isRecounting() const;

signals:
    // Passed on from the removed-lines window.
    void stopWordRemovalRequested(const QString &entry);
    void removedLinesSaveRequested(const QStringList &lines);
    void recounted();

private slots:
    void onSourceChanged();
    void onWordFormsSwitched();
    void recount();

private:
    using Count = std::function<StopWordTally(const QStringList &lines, const QStringList &entries,
                                              const std::atomic_bool &superseded)>;

    Count countInCurrentMode() const;
    void deliver(const QStringList &lines, const QStringList &entries, const StopWordTally &tally);
    void fillRemovedLinesWindow();

    StringListTextEdit *m_source;
    QStringListModel *m_stopWords;
    QTableView *m_table;
    StopWordCountDelegate *m_delegate;
    StopWordMatching *m_matching;
    BackgroundRecount *m_recount;
    // Only the recounts use it, one after another; each holds it, so one
    // still running when this object goes keeps it until it ends.
    std::shared_ptr<KeptWordFormMatcher> m_wordForms;
    // Counts the switches to word-form mode: the first recount after one
    // makes the kept matcher anew.
    quint64 m_wordFormRound = 0;
    QPointer<RemovedLinesWindow> m_window;
    // The source as last asked for: the editor says it changed also when it
    // only shows another page.
    QStringList m_requestedSource;
    // The newest delivered recount and what it counted.
    QStringList m_lines;
    QStringList m_entries;
    StopWordTally m_tally;
};
