#pragma once

#include <QStringList>

#include <random>

// Random lines of real Russian words in several forms, with Latin words,
// digits, punctuation and the operator characters, and stop-word lists cut
// from them, for comparing word-form matching with exact matching.
class WordFormSample
{
public:
    WordFormSample(quint32 seed, bool withYo);

    QStringList lines(int count);
    // Entries of every shape: words, phrases, cut pieces, operators.
    QStringList entries(const QStringList &lines);
    // Words of the lines alone, in any letter case.
    QStringList singleWords(const QStringList &lines);

private:
    int below(int n);
    QString word();
    QString separator();
    QString recased(const QString &text);
    QString anyWordOf(const QString &line);
    QString pieceOf(const QString &line);

    std::mt19937 m_random;
    QStringList m_vocabulary;
};
