#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

class PaneHeading;
class QStringListModel;
class StopWordMatching;
class StringListTextEdit;

// Whether the result still follows from the source, the stop words and the
// matching mode. It is out of date while any of them differs from what it
// was processed with, and current again once an undo or a switch brings
// them back; the heading says so. A result is known by its lines, so one
// brought back by an undo finds what it was processed with.
class ResultFreshness : public QObject
{
    Q_OBJECT

public:
    enum Answer { ProcessAgain, UseAsIs, Cancel };

    ResultFreshness(StringListTextEdit *source, QStringListModel *stopWords, StopWordMatching *matching,
                    StringListTextEdit *result, PaneHeading *heading, QObject *parent = nullptr);

    // The result as it now stands was processed from these, in the mode
    // now in use.
    void recordProcessing(const QStringList &source, const QStringList &stopWords);
    // A result made from another one, as by removing repeats, follows from
    // what that one followed from.
    void recordDerived(const QStringList &from, const QStringList &to);
    bool isOutdated();
    // Asks whether to process again before the action (an infinitive such
    // as "сохранить"), only while the result is out of date.
    Answer askBefore(const QString &action);

private slots:
    void check();

private:
    struct Basis
    {
        QStringList source;
        QStringList stopWords;
        bool wordForms;
        QStringList result;
    };

    void remember(const Basis &basis);

    StringListTextEdit *m_source;
    QStringListModel *m_stopWords;
    StopWordMatching *m_matching;
    StringListTextEdit *m_result;
    PaneHeading *m_heading;
    // The latest results processed, newest last; older ones, which only a
    // long run of undos brings back, are let go with the texts they hold.
    QVector<Basis> m_bases;
};
