/*
 * Builds repeatable random test material from a fixed word list: lines of words joined by
 * separators in mixed letter case, and entry lists cut from those lines. One std::mt19937, seeded
 * in the constructor, drives every choice through below(), so the same seed and the same call
 * order give the same output, while calls in another order shift every later value. entries() and
 * singleWords() pick from lines made earlier, and anyWordOf() splits a line with
 * WordRuns::forEach.
 */
#include "wordformsample.h"

#include "wordruns.h"

namespace {

// Mixes inflected forms, ё and е spellings, Latin words, digits, short function words and
// characters such as ß and ς whose case mapping is unusual.
const char *const vocabulary[] = {
    "диван", "диваны", "диванов", "диване", "диванчик", "диванный", "дива", "купить", "куплю", "купил",
    "купила", "купля", "купли", "красный", "красная", "красное", "красных", "сталь", "стали", "стать",
    "стал", "ёлка", "ёлки", "елки", "елка", "всё", "все", "интернет", "магазин", "магазины", "москва",
    "Москве", "ютуб", "ютубе", "авито", "iphone", "iphones", "Samsung", "pro", "2024", "15", "в", "на",
    "и", "для", "недорого", "цена", "отзывы", "ремонт", "квартиры", "квартир", "σ", "ς", "ß", "x²",
};

} // namespace

WordFormSample::WordFormSample(quint32 seed, bool withYo)
    : m_random(seed)
{
    for (const char *word : vocabulary) {
        const QString w = QString::fromUtf8(word);
        // Without withYo, words holding lowercase ё (U+0451) are dropped and their е spellings
        // remain; every other word is kept.
        if (withYo || !w.contains(QChar(0x0451)))
            m_vocabulary.append(w);
    }
}

int WordFormSample::below(int n)
{
    // Takes the raw 32-bit draw modulo n, so n must be positive; below(5), for example, gives 0 to
    // 4.
    return int(m_random() % quint32(n));
}

QString WordFormSample::word()
{
    return m_vocabulary.at(below(m_vocabulary.size()));
}

QString WordFormSample::separator()
{
    // A plain space is four of the thirteen entries, so about a third of the joints are single
    // spaces; the rest bring operator characters and doubled spaces.
    static const QStringList separators = {" ", " ", " ", " ", ", ", "-", " - ", "!", "*", "+", "[", "] ", "  "};
    return separators.at(below(separators.size()));
}

QString WordFormSample::recased(const QString &text)
{
    // Draws 0 to 3: 0 upper-cases everything, 1 capitalises the first character, and 2 and 3 keep
    // the text, so half the results are unchanged.
    switch (below(4)) {
    case 0: return text.toUpper();
    case 1: return text.left(1).toUpper() + text.mid(1);
    default: return text;
    }
}

QStringList WordFormSample::lines(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i) {
        QString line = recased(word());
        // Each line holds one to five words, because below(5) adds 0 to 4 words after the first.
        for (int n = below(5); n > 0; --n)
            line += separator() + recased(word());
        result.append(line);
    }
    return result;
}

QString WordFormSample::anyWordOf(const QString &line)
{
    QStringList words;
    WordRuns::forEach(line, [&](int start, int length) {
        words.append(line.mid(start, length));
        return false;
    });
    // When WordRuns reports no run, a vocabulary word is returned instead.
    return words.isEmpty() ? word() : words.at(below(words.size()));
}

QString WordFormSample::pieceOf(const QString &line)
{
    // Starts anywhere in the line and takes 1 to 12 characters; mid() stops at the end, so a start
    // near the end gives a shorter piece.
    const int start = below(line.size());
    return line.mid(start, 1 + below(12));
}

QStringList WordFormSample::entries(const QStringList &lines)
{
    QStringList result;
    // Makes one to six entries; the cases 5 to 7 of below(8) fall to the default, so a plain
    // recased word is chosen three times in eight.
    for (int n = 1 + below(6); n > 0; --n) {
        const QString &line = lines.at(below(lines.size()));
        switch (below(8)) {
        case 0: result.append(pieceOf(line)); break;
        case 1: result.append(QLatin1Char('!') + anyWordOf(line)); break;
        case 2: result.append(anyWordOf(line) + QLatin1Char('*')); break;
        case 3: result.append(QLatin1Char('[') + pieceOf(line) + QLatin1Char(']')); break;
        case 4: result.append(anyWordOf(line) + QLatin1Char(' ') + recased(word())); break;
        default: result.append(recased(anyWordOf(line)));
        }
    }
    return result;
}

QStringList WordFormSample::singleWords(const QStringList &lines)
{
    QStringList result;
    // Makes one to six entries, each a recased word of a randomly chosen line.
    for (int n = 1 + below(6); n > 0; --n)
        result.append(recased(anyWordOf(lines.at(below(lines.size())))));
    return result;
}
