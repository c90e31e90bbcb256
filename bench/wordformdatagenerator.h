#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <random>

// Keyword phrases made of real Russian words in their inflected forms: stems
// of a hunspell dictionary expanded with the suffix rules of its .aff file,
// plus a tenth of misspelt forms the dictionary does not know, the way
// typed queries hold them. The same seed gives the same lists.
class WordFormDataGenerator
{
public:
    WordFormDataGenerator(quint64 seed, const QString &dictionary, int vocabularySize);

    // Empty when the dictionary could not be read.
    QString errorString() const;

    QStringList phrases(int count);
    // Mostly single words, some phrases, exact forms, beginnings and bracketed pairs.
    QStringList stopWords(int count);

private:
    struct Rule
    {
        QString strip;
        QString add;
        QVector<QString> condition; // one set of letters per position, "^" first for a negated set
    };

    bool readRules(const QString &fileName);
    bool readForms(const QString &fileName, int realForms);
    void expand(const QString &line, QSet<QString> &forms) const;
    static bool meets(const QString &word, const Rule &rule);
    void addMisspelt(int count);
    bool chance(double p);
    const QString &word();

    std::mt19937_64 m_random;
    QString m_error;
    QHash<QChar, QVector<Rule>> m_rules;
    QStringList m_vocabulary;
    std::discrete_distribution<int> m_zipf;
};
