#pragma once

#include <QStringList>

#include <random>

// Makes lists that look like real keyword collections: Cyrillic and Latin
// phrases of one to six words whose frequencies fall off like those of search
// queries, with some capitalised lines, punctuation, digits and empty lines;
// and stop words, mostly single words with some phrases, capitalised and
// hyphenated ones. The same seed gives the same lists.
class KeywordDataGenerator
{
public:
    explicit KeywordDataGenerator(quint64 seed);

    QStringList phrases(int count);
    QStringList stopWords(int count);

    // Ranks 0 to size - 1 drawn as often as words in queries are.
    static std::discrete_distribution<int> zipfDistribution(int size);

private:
    QString makeWord(bool cyrillic);
    template<std::size_t size>
    const char16_t *pick(const char16_t *const (&table)[size]);
    const QString &anyWord();
    const QString &frequentWord();
    QString phrase();
    QString decorated(QString word);
    bool chance(double p);

    std::mt19937_64 m_random;
    QStringList m_vocabulary;
    std::discrete_distribution<int> m_zipf;
};
