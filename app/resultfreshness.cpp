/*
 * Records which source, stop words and mode produced each recent result, and rechecks freshness on
 * every change of these inputs and of the result. recordProcessing and recordDerived store a Basis
 * through remember(), which keeps the newest few and calls check(). check() passes isOutdated() to
 * the heading. askBefore() applies the same test before an action and offers to reprocess.
 */
#include "resultfreshness.h"

#include "listsharing.h"
#include "paneheading.h"
#include "stopwordmatching.h"
#include "stringlisttextedit.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>

namespace {
// With 4 kept, recording a fifth result drops the oldest. A result brought back that matches no
// kept basis then counts as current, not outdated.
constexpr int basesKept = 4;
}

ResultFreshness::ResultFreshness(StringListTextEdit *source, QStringListModel *stopWords, StopWordMatching *matching,
                                 StringListTextEdit *result, PaneHeading *heading, QObject *parent)
    : QObject(parent), m_source(source), m_stopWords(stopWords), m_matching(matching), m_result(result),
      m_heading(heading)
{
    connect(source, SIGNAL(textChanged()), this, SLOT(check()));
    connect(matching, SIGNAL(wordFormsSwitched()), this, SLOT(check()));
    connect(result, SIGNAL(textChanged()), this, SLOT(check()));
    // Reset, insertion, removal and edit of the stop-word model each lead to a recheck.
    for (const char *signal : {SIGNAL(modelReset()), SIGNAL(rowsInserted(QModelIndex,int,int)),
                               SIGNAL(rowsRemoved(QModelIndex,int,int)),
                               SIGNAL(dataChanged(QModelIndex,QModelIndex,QVector<int>))})
        connect(stopWords, signal, this, SLOT(check()));
}

void ResultFreshness::recordProcessing(const QStringList &source, const QStringList &stopWords)
{
    remember({source, stopWords, m_matching->wordForms(), m_result->lines()});
}

void ResultFreshness::recordDerived(const QStringList &from, const QStringList &to)
{
    // Searched newest first, so the latest basis whose result equals from is inherited. When none
    // matches, nothing is recorded and the new result has no basis.
    for (int i = m_bases.size() - 1; i >= 0; --i) {
        if (m_bases.at(i).result == from) {
            const Basis &from = m_bases.at(i);
            remember({from.source, from.stopWords, from.wordForms, to});
            return;
        }
    }
}

void ResultFreshness::remember(const Basis &basis)
{
    m_bases.append(basis);
    if (m_bases.size() > basesKept)
        m_bases.removeFirst();
    check();
}

// Checked on every change of the texts, so the kept lists are made to share
// the data of those they equal.
bool ResultFreshness::isOutdated()
{
    bool processed = false;
    for (Basis &basis : m_bases) {
        // Bases whose result differs from the current lines are skipped, so only the ones that
        // could have produced it are weighed.
        if (!ListSharing::sameAndShared(basis.result, m_result->lines()))
            continue;
        // Any matching basis with equal inputs makes the result current, whatever its place. With
        // bases S1→R and S2→R, the result R is current while the source is S1 or S2.
        if (basis.wordForms == m_matching->wordForms()
            && ListSharing::sameAndShared(basis.source, m_source->lines())
            && ListSharing::sameAndShared(basis.stopWords, m_stopWords->stringList()))
            return false;
        processed = true;
    }
    // True only when the result matches some basis but no basis has the current inputs. A result
    // no basis knows, such as one typed by hand, is never outdated.
    return processed;
}

void ResultFreshness::check()
{
    m_heading->setOutdated(isOutdated());
}

ResultFreshness::Answer ResultFreshness::askBefore(const QString &action)
{
    // No dialog while the result is current; the caller goes ahead with what it has.
    if (!isOutdated())
        return UseAsIs;
    QMessageBox box(QMessageBox::Question, tr("Результат устарел"),
                    tr("Исходный текст, минус-слова или режим словоформ изменились после обработки, и рабочие слова "
                       "этого не учитывают. Обработать исходный текст заново, прежде чем %1?").arg(action),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(tr("Обработать заново"));
    box.button(QMessageBox::No)->setText(tr("Оставить как есть"));
    box.setDefaultButton(QMessageBox::Yes);
    // Yes and No map to their answers. The Cancel button, or closing the box, falls to the default
    // branch and gives Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ProcessAgain;
    case QMessageBox::No:
        return UseAsIs;
    default:
        return Cancel;
    }
}
