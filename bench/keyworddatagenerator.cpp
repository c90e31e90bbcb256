/*
 * Generates pseudo-random keyword lists from one seeded 64-bit Mersenne Twister. The constructor
 * builds a fixed vocabulary of 60000 words, with the common words first and then words built from
 * syllables, about four in five of them Cyrillic. Phrases pick words by a Zipf-like rank, so the
 * first vocabulary entries (the common words) come up most often, and then decorate some of them.
 * Stop words are mostly picked uniformly from the whole vocabulary and duplicates are dropped.
 * Every draw advances the one engine, so the same seed only gives the same lists when the calls
 * also come in the same order.
 */
#include "keyworddatagenerator.h"

#include <QSet>

#include <cmath>

namespace {

// Both the vocabulary and the Zipf distribution have this size, so every rank the distribution
// yields is a valid index into m_vocabulary.
constexpr int vocabularySize = 60000;

const char16_t *const cyrillicSyllables[] = {
    u"ку", u"пи", u"ть", u"ре", u"мон", u"т", u"дом", u"ква", u"ртир", u"ма", u"газ", u"ин",
    u"це", u"на", u"от", u"зыв", u"до", u"став", u"ка", u"мо", u"ск", u"ва", u"спб", u"де",
    u"шев", u"ле", u"нов", u"ый", u"ая", u"ое", u"ий", u"ов", u"ё", u"жи", u"ла", u"про",
    u"дать", u"бу", u"сти", u"тел", u"фон", u"кни", u"га", u"сад", u"ого", u"род", u"ши",
};
// The head of the frequency list: words that real queries are made of.
const char16_t *const commonWords[] = {
    u"купить", u"цена", u"отзывы", u"москва", u"недорого", u"ремонт", u"квартиры", u"доставка", u"как",
    u"сделать", u"своими", u"руками", u"бесплатно", u"скачать", u"онлайн", u"в", u"на", u"для", u"с",
    u"и", u"по", u"без", u"фото", u"видео", u"спб", u"интернет", u"магазин", u"Москве", u"санкт",
    u"петербург", u"официальный", u"сайт", u"продажа", u"аренда", u"дом", u"дача", u"детский", u"женские",
    u"мужские", u"обувь", u"платье", u"телефон", u"ноутбук", u"холодильник", u"стиральная", u"машина",
    u"авито", u"б/у", u"новый", u"лучший", u"рейтинг", u"2024", u"2025", u"что", u"где", u"почему",
    u"рецепт", u"торт", u"салат", u"курица", u"погода", u"работа", u"вакансии", u"врач", u"клиника",
    u"iphone", u"samsung", u"xiaomi", u"pro", u"max", u"online", u"free", u"download", u"windows", u"apple",
};
const char16_t *const latinSyllables[] = {
    u"on", u"line", u"buy", u"shop", u"pro", u"max", u"cheap", u"best", u"new", u"york", u"phone",
    u"ga", u"me", u"car", u"rent", u"book", u"free", u"down", u"load", u"app", u"le", u"sam",
};

} // namespace

// The weight for rank r is 1/(r+1)^1.05, and discrete_distribution normalises the weights. For
// example, rank 0 weighs 1, rank 1 about 0.48 and rank 9 about 0.089, so low ranks dominate and
// the tail stays long.
std::discrete_distribution<int> KeywordDataGenerator::zipfDistribution(int size)
{
    std::vector<double> weights(size);
    for (int rank = 0; rank < size; ++rank)
        weights[rank] = 1.0 / std::pow(rank + 1, 1.05);
    return std::discrete_distribution<int>(weights.begin(), weights.end());
}

KeywordDataGenerator::KeywordDataGenerator(quint64 seed)
    : m_random(seed), m_zipf(zipfDistribution(vocabularySize))
{
    // The common words are appended first, so they take the ranks with the heaviest Zipf weights.
    for (const char16_t *word : commonWords)
        m_vocabulary.append(QString::fromUtf16(word));
    while (m_vocabulary.size() < vocabularySize)
        m_vocabulary.append(makeWord(!chance(0.2)));
}

bool KeywordDataGenerator::chance(double p)
{
    return std::bernoulli_distribution(p)(m_random);
}

QString KeywordDataGenerator::makeWord(bool cyrillic)
{
    // The bounds are inclusive, so a word has three, four, five or six syllables.
    const int syllables = std::uniform_int_distribution<int>(3, 6)(m_random);
    QString word;
    for (int i = 0; i < syllables; ++i) {
        word += QString::fromUtf16(cyrillic ? pick(cyrillicSyllables) : pick(latinSyllables));
    }
    return word;
}

template<std::size_t size>
const char16_t *KeywordDataGenerator::pick(const char16_t *const (&table)[size])
{
    return table[std::uniform_int_distribution<std::size_t>(0, size - 1)(m_random)];
}

const QString &KeywordDataGenerator::anyWord()
{
    return m_vocabulary.at(std::uniform_int_distribution<int>(0, vocabularySize - 1)(m_random));
}

const QString &KeywordDataGenerator::frequentWord()
{
    return m_vocabulary.at(m_zipf(m_random));
}

// The three draws are independent and come in this order. The comma is added before the quotes,
// giving "слово,". The hyphenated frequent word goes outside the quotes, giving "цена"-купить.
QString KeywordDataGenerator::decorated(QString word)
{
    if (chance(0.04))
        word += QLatin1Char(',');
    if (chance(0.02))
        word = QLatin1Char('"') + word + QLatin1Char('"');
    if (chance(0.05))
        word += QStringLiteral("-") + frequentWord();
    return word;
}

QString KeywordDataGenerator::phrase()
{
    // The index is the word count, and the weights add up to 100, so they are percentages. Zero
    // words never happens, and three words (30%) is the most likely. The static distribution is
    // copied on each call because operator() is non-const.
    static const std::discrete_distribution<int> lengths{0, 8, 22, 30, 22, 11, 7};
    const int words = std::discrete_distribution<int>(lengths)(m_random);
    QStringList parts;
    for (int i = 0; i < words; ++i) {
        if (chance(0.06))
            parts.append(QString::number(std::uniform_int_distribution<int>(1, 2030)(m_random)));
        else
            parts.append(decorated(frequentWord()));
    }
    QString line = parts.join(QLatin1Char(' '));
    // Every word and number here is non-empty and there is at least one word, so line[0] always
    // exists.
    if (chance(0.1))
        line[0] = line.at(0).toUpper();
    return line;
}

QStringList KeywordDataGenerator::phrases(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(chance(0.005) ? QString() : phrase());
    return lines;
}

QStringList KeywordDataGenerator::stopWords(int count)
{
    QStringList words;
    QSet<QString> seen;
    words.reserve(count);
    while (words.size() < count) {
        // Mostly words of the long tail, some of the frequent ones.
        QString word = chance(0.03) ? frequentWord() : anyWord();
        // About 5% get a second word after a space. Of the rest, about 3% get one after a hyphen.
        // Capitalising afterwards touches only the first character of the joined text.
        if (chance(0.05))
            word += QLatin1Char(' ') + anyWord();
        else if (chance(0.03))
            word += QLatin1Char('-') + anyWord();
        if (chance(0.05))
            word[0] = word.at(0).toUpper();
        // The check is case-sensitive, so "Цена" and "цена" both count as distinct. A duplicate is
        // dropped and the loop draws again, and the list keeps the order in which words first
        // appeared.
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}
