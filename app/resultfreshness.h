#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

class PaneHeading;
class QStringListModel;
class StringListTextEdit;

// Whether the result still follows from the source and the stop words. It
// is out of date while they differ from those it was processed with, and
// current again once an undo brings them back; the heading says so. A
// result is known by its lines, so one brought back by an undo finds what
// it was processed with.
class ResultFreshness : public QObject
{
    Q_OBJECT

public:
    enum Answer { ProcessAgain, UseAsIs, Cancel };

    ResultFreshness(StringListTextEdit *source, QStringListModel *stopWords, StringListTextEdit *result,
                    PaneHeading *heading, QObject *parent = nullptr);

    // The result as it now stands was processed from these.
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
        QStringList result;
    };

    void remember(const Basis &basis);

    StringListTextEdit *m_source;
    QStringListModel *m_stopWords;
    StringListTextEdit *m_result;
    PaneHeading *m_heading;
    // The latest results processed, newest last; older ones, which only a
    // long run of undos brings back, are let go with the texts they hold.
    QVector<Basis> m_bases;
};
