/*
 * Builds repeatable benchmark data of inflected words. The constructor reads the suffix rules of a
 * hunspell .aff file, then expands a random choice of .dic stems until nine tenths of the
 * vocabulary is filled. It then adds misspelt forms up to the full size and shuffles. All
 * randomness comes from one mt19937_64 seeded by the caller, and each set is sorted before it is
 * shuffled, so one seed gives one result. phrases and stopWords draw words through word(), half of
 * them from a Zipf-weighted head. A failed read sets errorString, which must be checked before
 * drawing.
 */
#include "wordformdatagenerator.h"

#include "keyworddatagenerator.h"

#include <QFile>

#include <algorithm>

namespace {

// The head of the vocabulary that queries repeat most.
constexpr int frequentWords = 20000;

bool readLines(const QString &fileName, QStringList &lines, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Split on line feeds only: a carriage return stays on its line, and a final line feed gives
    // an empty last line.
    lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    return true;
}

// "[^аеё]ть" as one set of letters per position.
QVector<QString> parseCondition(const QString &pattern)
{
    QVector<QString> sets;
    // A lone dot means any ending; it becomes no sets, which meets treats as no condition.
    if (pattern == QLatin1String("."))
        return sets;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('[')) {
            // A dot in a longer pattern becomes an empty set that admits any letter: "[ая]." gives
            // the sets "ая" and an empty one.
            sets.append(pattern.at(i) == QLatin1Char('.') ? QString() : QString(pattern.at(i)));
            continue;
        }
        const int end = pattern.indexOf(QLatin1Char(']'), i);
        // The letters between the brackets, with a leading ^ kept to mark a negated set.
        sets.append(pattern.mid(i + 1, end - i - 1));
        i = end;
    }
    return sets;
}

} // namespace

WordFormDataGenerator::WordFormDataGenerator(quint64 seed, const QString &dictionary, int vocabularySize)
    : m_random(seed), m_zipf(KeywordDataGenerator::zipfDistribution(frequentWords))
{
    // With 250000 words, 225000 are real forms and the rest misspelt; when a file fails, its error
    // is set and the remaining steps are skipped.
    if (!readRules(dictionary + QStringLiteral(".aff")) || !readForms(dictionary + QStringLiteral(".dic"), vocabularySize * 9 / 10))
        return;
    addMisspelt(vocabularySize - int(m_vocabulary.size()));
    std::shuffle(m_vocabulary.begin(), m_vocabulary.end(), m_random);
}

QString WordFormDataGenerator::errorString() const
{
    return m_error;
}

// Lines "SFX flag strip add condition"; the header line of a flag has four fields.
bool WordFormDataGenerator::readRules(const QString &fileName)
{
    QStringList lines;
    if (!readLines(fileName, lines, m_error))
        return false;
    for (const QString &line : qAsConst(lines)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // A flag's header line has four fields and is skipped by the size test.
        if (fields.size() < 5 || fields.at(0) != QLatin1String("SFX"))
            continue;
        // A "0" field means nothing to strip or add.
        const auto none = [](const QString &field) { return field == QLatin1String("0") ? QString() : field; };
        // Only a flag's first character keys the rule, and any /flags after the added text are
        // dropped.
        m_rules[fields.at(1).at(0)].append(
            {none(fields.at(2)), none(fields.at(3).section(QLatin1Char('/'), 0, 0)), parseCondition(fields.at(4))});
    }
    if (m_rules.isEmpty())
        m_error = fileName + QStringLiteral(": no suffix rules");
    return m_error.isEmpty();
}

// Stems are taken in a random order until their forms are enough.
bool WordFormDataGenerator::readForms(const QString &fileName, int realForms)
{
    QStringList lines;
    if (!readLines(fileName, lines, m_error))
        return false;
    // The first .dic line is the count of entries, not a stem.
    lines.removeFirst();
    std::shuffle(lines.begin(), lines.end(), m_random);
    QSet<QString> forms;
    for (const QString &line : qAsConst(lines)) {
        // The check comes before each stem, so the last stem can push the forms past realForms;
        // mid below trims the excess.
        if (forms.size() >= realForms)
            break;
        expand(line.trimmed(), forms);
    }
    // Sorted first: a set's order changes from run to run.
    m_vocabulary = QStringList(forms.cbegin(), forms.cend());
    std::sort(m_vocabulary.begin(), m_vocabulary.end());
    std::shuffle(m_vocabulary.begin(), m_vocabulary.end(), m_random);
    m_vocabulary = m_vocabulary.mid(0, realForms);
    if (m_vocabulary.size() < realForms)
        m_error = fileName + QStringLiteral(": too few words");
    return m_error.isEmpty();
}

void WordFormDataGenerator::expand(const QString &line, QSet<QString> &forms) const
{
    const QString stem = line.section(QLatin1Char('/'), 0, 0).toLower();
    if (stem.isEmpty())
        return;
    forms.insert(stem);
    for (QChar flag : line.section(QLatin1Char('/'), 1)) {
        for (const Rule &rule : m_rules.value(flag)) {
            if (meets(stem, rule))
                forms.insert(stem.left(stem.size() - rule.strip.size()) + rule.add);
        }
    }
}

bool WordFormDataGenerator::meets(const QString &word, const Rule &rule)
{
    // The condition is matched against the last letters, so a word shorter than the condition
    // cannot meet the rule.
    if (!word.endsWith(rule.strip) || word.size() < rule.condition.size())
        return false;
    const int offset = word.size() - rule.condition.size();
    for (int i = 0; i < rule.condition.size(); ++i) {
        const QString &set = rule.condition.at(i);
        const QChar c = word.at(offset + i);
        const bool negated = set.startsWith(QLatin1Char('^'));
        // An empty set admits any letter; a negated set fails on a listed letter, a plain set on
        // an unlisted one.
        if (!set.isEmpty() && (negated ? set.mid(1).contains(c) : !set.contains(c)))
            return false;
    }
    return true;
}

// A letter doubled or two letters swapped: words the dictionary lacks.
void WordFormDataGenerator::addMisspelt(int count)
{
    const QSet<QString> known(m_vocabulary.cbegin(), m_vocabulary.cend());
    QSet<QString> misspelt;
    while (misspelt.size() < count) {
        QString word = m_vocabulary.at(std::uniform_int_distribution<int>(0, m_vocabulary.size() - 1)(m_random));
        // Words under four letters are skipped, so that at, drawn from 1 to size - 2, leaves the
        // first letter alone and always has a next letter to swap with.
        if (word.size() < 4)
            continue;
        const int at = std::uniform_int_distribution<int>(1, word.size() - 2)(m_random);
        // For "house" and at 2, doubling gives "houuse" and swapping gives "hosue".
        if (chance(0.5))
            word.insert(at, word.at(at));
        else
            word.replace(at, 2, QString(word.at(at + 1)) + word.at(at));
        // A change that lands on a real form is dropped; the loop draws until count distinct new
        // words exist, and does nothing when count is zero or less.
        if (!known.contains(word))
            misspelt.insert(word);
    }
    QStringList added(misspelt.cbegin(), misspelt.cend());
    // Sorted so that the set's order does not reach the vocabulary.
    std::sort(added.begin(), added.end());
    m_vocabulary += added;
}

bool WordFormDataGenerator::chance(double p)
{
    return std::bernoulli_distribution(p)(m_random);
}

// Half the words from a frequent head, half from anywhere, so that a million
// lines meet nearly all of the vocabulary.
const QString &WordFormDataGenerator::word()
{
    if (chance(0.5))
        return m_vocabulary.at(m_zipf(m_random));
    return m_vocabulary.at(std::uniform_int_distribution<int>(0, m_vocabulary.size() - 1)(m_random));
}

QStringList WordFormDataGenerator::phrases(int count)
{
    // Weights for lines of 0 to 6 words, summing to 100: no line is empty, and 30 of every 100
    // lines have 3 words.
    static const std::discrete_distribution<int> lengths{0, 8, 22, 30, 22, 11, 7};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QStringList words;
        // The static weights are copied into a new distribution for each line; the draws still
        // come from m_random.
        for (int n = std::discrete_distribution<int>(lengths)(m_random); n > 0; --n)
            words.append(word());
        lines.append(words.join(QLatin1Char(' ')));
    }
    return lines;
}

QStringList WordFormDataGenerator::stopWords(int count)
{
    QSet<QString> seen;
    QStringList entries;
    // Only distinct entries count, so the loop runs until count different ones exist.
    while (entries.size() < count) {
        const double kind = std::uniform_real_distribution<double>(0, 1)(m_random);
        QString entry = word();
        if (kind < 0.04)
            entry += QLatin1Char(' ') + word();
        else if (kind < 0.06)
            entry.prepend(QLatin1Char('!'));
        else if (kind < 0.08 && entry.size() > 6)
            entry = entry.left(5) + QLatin1Char('*');
        else if (kind < 0.10)
            entry = QLatin1Char('[') + entry + QLatin1Char(' ') + word() + QLatin1Char(']');
        if (!seen.contains(entry)) {
            seen.insert(entry);
            entries.append(entry);
        }
    }
    return entries;
}
