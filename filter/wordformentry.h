#pragma once

#include <QString>
#include <QVector>

// A stop word as the word-form mode reads it, with the operators of the ad
// platforms: "!слово" or "+слово" for that form only, "слово*" for every word
// that begins so, "[купить диван]" for its words side by side in that order.
// Words joined by punctuation ("интернет-магазин") stand side by side in that
// order; the words of an entry without brackets may stand anywhere in a line.
// A "!" before punctuation-joined words holds for each of them, a "*" after
// them for the last.
class WordFormEntry
{
public:
    enum Kind { Forms, Exact, Prefix };

    struct Word
    {
        Kind kind;
        QString folded; // for case and ё
    };

    // Words that a line must hold side by side, in this order.
    using Sequence = QVector<Word>;

    explicit WordFormEntry(const QString &text);

    // False for text that is no expression, which is matched as in exact
    // mode: no word at all, a lone operator ("!", "*", "[]"), an unclosed
    // "[", operators inside a word ("c++"), or a unit that folds like a
    // non-word unit (U+0345 and the iotas), where words are not runs.
    bool isExpression() const;
    // A line matches when it holds every one of them.
    const QVector<Sequence> &sequences() const;

private:
    bool parse(const QString &text);
    static bool parseTerm(QString term, Sequence &words);

    QVector<Sequence> m_sequences;
};
