/*
 * Keeps per-stop-word counts current through BackgroundRecount. Source, list and mode changes lead
 * to recount(), which snapshots the lines, the entries and a mode-specific count function into a
 * request. A finished, complete tally returns as a closure that calls deliver(). deliver() stores
 * what was counted, hands the counts to the table delegate and refills the removed-lines window
 * when one is open.
 */
#include "stopwordeffects.h"

#include "backgroundrecount.h"
#include "entrymatcher.h"
#include "keptwordformmatcher.h"
#include "listsharing.h"
#include "removedlineswindow.h"
#include "stopwordcountdelegate.h"
#include "stopwordmatching.h"
#include "stringlisttextedit.h"

#include <QStringListModel>
#include <QTableView>

StopWordEffects::StopWordEffects(StringListTextEdit *source, QStringListModel *stopWords, QTableView *table,
                                 StopWordMatching *matching, QObject *parent)
    : QObject(parent), m_source(source), m_stopWords(stopWords), m_table(table),
      m_delegate(new StopWordCountDelegate(table)), m_matching(matching), m_recount(new BackgroundRecount(this)),
      m_wordForms(std::make_shared<KeptWordFormMatcher>())
{
    table->setItemDelegate(m_delegate);
    connect(source, SIGNAL(textChanged()), this, SLOT(onSourceChanged()));
    connect(matching, SIGNAL(wordFormsSwitched()), this, SLOT(onWordFormsSwitched()));
    for (const char *signal : {SIGNAL(modelReset()), SIGNAL(rowsInserted(QModelIndex,int,int)),
                               SIGNAL(rowsRemoved(QModelIndex,int,int)),
                               SIGNAL(dataChanged(QModelIndex,QModelIndex,QVector<int>))})
        connect(stopWords, signal, this, SLOT(recount()));
    // The first recount is requested at once, so the table gets counts without waiting for a
    // change.
    recount();
}

bool StopWordEffects::isRecounting() const
{
    return m_recount->isPending();
}

void StopWordEffects::onSourceChanged()
{
    // Comparing with the lines last requested skips a recount when the editor reports a change but
    // the lines are the same.
    if (!ListSharing::sameAndShared(m_requestedSource, m_source->lines()))
        recount();
}

void StopWordEffects::onWordFormsSwitched()
{
    // Only a switch to word-form mode moves the round on, so the next word-form count sees a new
    // round. A switch back to exact mode leaves it as is.
    if (m_matching->wordForms())
        ++m_wordFormRound;
    recount();
}

// The work holds its own copies of both lists, which share the data.
void StopWordEffects::recount()
{
    // Stored before the request, so onSourceChanged() compares against what was asked for, not
    // only against what was delivered.
    m_requestedSource = m_source->lines();
    const QStringList lines = m_requestedSource;
    const QStringList entries = m_stopWords->stringList();
    // The count function is built here, on the calling side, so the work uses the mode, lookups
    // and round as they stood when it was requested.
    m_recount->request([this, lines, entries, count = countInCurrentMode()](
                           const std::atomic_bool &superseded) -> BackgroundRecount::Delivery {
        const StopWordTally tally = count(lines, entries, superseded);
        // A count that stopped because a newer request superseded it yields an empty Delivery
        // instead of a call to deliver().
        if (!tally.complete)
            return {};
        // The closure carries the very lines and entries that were counted, so the stored lists
        // always match the stored tally.
        return [this, lines, entries, tally] { deliver(lines, entries, tally); };
    });
}

// Either way the work reads nothing of the GUI thread's: in exact mode the
// kept matcher goes, in word-form mode the work uses that one alone.
StopWordEffects::Count StopWordEffects::countInCurrentMode() const
{
    if (!m_matching->wordForms()) {
        return [kept = m_wordForms](const QStringList &lines, const QStringList &entries,
                                    const std::atomic_bool &superseded) {
            // In exact mode the kept word-form matcher is released from within the work, and the
            // count uses whole-word matching alone.
            kept->release();
            return StopWordTally::count(lines, EntryMatcher::wholeWords(entries), &superseded);
        };
    }
    return [kept = m_wordForms, lookups = m_matching->lookups(), round = m_wordFormRound](
               const QStringList &lines, const QStringList &entries, const std::atomic_bool &superseded) {
        // The round lets the kept matcher tell that the mode was switched on again since its last
        // use.
        return kept->tally({lookups, round, lines, entries}, &superseded);
    };
}

void StopWordEffects::deliver(const QStringList &lines, const QStringList &entries, const StopWordTally &tally)
{
    m_lines = lines;
    m_entries = entries;
    m_tally = tally;
    m_delegate->setCounts(entries, tally.matched, tally.matchedAlone);
    // Repaints the viewport so the delegate's new counts show without any model change.
    m_table->viewport()->update();
    fillRemovedLinesWindow();
    emit recounted();
}

void StopWordEffects::showRemovedLines(QWidget *mainWindow)
{
    // m_window is a QPointer, so it becomes null if the window is destroyed, and the next call
    // builds a new one.
    if (!m_window) {
        m_window = new RemovedLinesWindow(mainWindow);
        connect(m_window, SIGNAL(stopWordRemovalRequested(QString)), this, SIGNAL(stopWordRemovalRequested(QString)));
        connect(m_window, SIGNAL(saveRequested(QStringList)), this, SIGNAL(removedLinesSaveRequested(QStringList)));
        // A new window is filled from the last delivered tally, if any, instead of waiting for the
        // next recount.
        fillRemovedLinesWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Before the first recount is in, the window says it is counting.
void StopWordEffects::fillRemovedLinesWindow()
{
    // m_tally.complete is false until a delivery arrives. Without a complete tally the window
    // keeps whatever it already shows.
    if (m_window && m_tally.complete)
        m_window->setRemoved(m_lines, m_entries, m_tally.removed);
}
