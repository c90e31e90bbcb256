#pragma once

#include <QStringList>

#include <random>

// Random lines and word lists over a small alphabet full of the units where
// case folding and word boundaries get subtle, with the words cut from the
// lines so that matches are common. The Cyrillic alphabet is mostly ASCII
// and Cyrillic, whose UTF-8 a matcher can fold byte by byte, with the
// characters of other blocks that fold like them.
class TextSample
{
public:
    enum Alphabet { Mixed, Cyrillic };

    explicit TextSample(quint32 seed, Alphabet alphabet = Mixed) : m_rng(seed), m_alphabet(alphabet) {}

    QStringList lines(int count)
    {
        QStringList result;
        for (int i = 0; i < count; ++i)
            result << line();
        return result;
    }

    QStringList words(const QStringList &lines)
    {
        QStringList result;
        const int count = below(4) == 0 ? 10 + below(30) : 1 + below(6);
        for (int i = 0; i < count; ++i)
            result << word(lines.at(below(lines.size())));
        return result;
    }

    // Lines with words cut from them planted back, possibly in another case.
    QStringList plantedLines(int count, QStringList *words)
    {
        QStringList result = lines(count);
        *words = this->words(result);
        plant(*words, result);
        return result;
    }

    // Puts the unit at a few random places of every line.
    void sprinkle(QChar unit, QStringList &lines)
    {
        for (QString &line : lines) {
            for (int n = 1 + below(3); n > 0; --n)
                line.insert(below(line.size() + 1), unit);
        }
    }

    // Plants words, possibly in another case, into some of the lines.
    void plant(const QStringList &words, QStringList &lines)
    {
        for (QString &line : lines) {
            for (int n = below(3); n > 0; --n)
                line.insert(below(line.size() + 1), recased(words.at(below(words.size()))));
        }
    }

private:
    int below(int n) { return int(m_rng() % quint32(n)); }

    QString piece(const QStringList &group) { return group.at(below(group.size())); }

    QString wordPiece()
    {
        static const QStringList mixed = {
            "a", "b", "x", "y", "A", "B", "X", "1", "2",
            "к", "о", "т", "К", "О", "Т", "е", "Е", "ё", "Ё",
            "σ", "ς", "Σ", "ι", "Ι", "\u1fbe", "ß", "\u1e9e", "İ", "ı", "i", "I", "²", "³",
        };
        static const QStringList cyrillic = {
            "a", "b", "k", "s", "A", "K", "S", "1", "2",
            "к", "о", "т", "в", "К", "О", "Т", "В", "е", "Е", "ё", "Ё", "Ѐ", "ѐ", "Ӏ", "ӏ", "ӧ", "Ӧ",
        };
        // Kelvin sign, long s and the rounded ve fold like k, s and в;
        // rare, so most lines hold only ASCII and Cyrillic.
        static const QStringList foldingLikeThem = {"\u212a", "\u017f", "\u1c80"};
        if (m_alphabet == Mixed)
            return piece(mixed);
        return piece(below(40) == 0 ? foldingLikeThem : cyrillic);
    }

    QString otherPiece()
    {
        static const QStringList mixed = {
            " ", " ", " ", "\t", ",", ".", "!", "'", "_", "-", "-", "\u0345",
            QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428"),
        };
        // Cyrillic signs that are no letters: a titlo and the thousands sign.
        static const QStringList cyrillic = {
            " ", " ", " ", "\t", ",", ".", "!", "'", "_", "-", "-", "\u0483", "\u0482", QString(QChar(0)),
        };
        return piece(m_alphabet == Mixed ? mixed : cyrillic);
    }

    QString line()
    {
        QString result;
        if (below(20) == 0) {
            // Long enough for the Boyer-Moore branch of QString::indexOf.
            while (result.size() < 520)
                result += line() + QLatin1Char(' ');
            return result;
        }
        for (int n = below(25); n > 0; --n)
            result += below(3) ? wordPiece() : otherPiece();
        return result;
    }

    QString word(const QString &line)
    {
        switch (below(9)) {
        case 0: return QString();
        case 1: return otherPiece() + (below(2) ? otherPiece() : QString());
        case 2: return selfOverlapping(line);
        case 3: return decorated(cut(line));
        case 4: return recased(cut(line));
        case 5: return recased(wordsOf(line));
        case 6: return decorated(wordsOf(line));
        case 7: return wordPiece() + wordPiece();
        default: return cut(line);
        }
    }

    QString cut(const QString &line)
    {
        if (line.isEmpty())
            return wordPiece();
        const int start = below(line.size());
        return line.mid(start, 1 + below(10));
    }

    // One to three neighbouring space-separated parts of the line.
    QString wordsOf(const QString &line)
    {
        const QStringList parts = line.split(QLatin1Char(' '));
        const int first = below(parts.size());
        return parts.mid(first, 1 + below(3)).join(QLatin1Char(' '));
    }

    QString decorated(const QString &word)
    {
        static const QStringList marks = {" ", ",", "-", "'", "  "};
        return (below(2) ? piece(marks) : QString()) + word + (below(2) ? piece(marks) : QString());
    }

    // Words such as "x-x", "a a", "кк" whose occurrences can overlap.
    QString selfOverlapping(const QString &line)
    {
        const QString part = below(2) ? cut(line).left(1 + below(2)) : wordPiece();
        const QString middle = below(3) ? otherPiece() : QString();
        return part + middle + recased(part);
    }

    QString recased(const QString &s)
    {
        QString result;
        for (QChar c : s) {
            switch (below(3)) {
            case 0: result += c.toUpper(); break;
            case 1: result += c.toLower(); break;
            default: result += c;
            }
        }
        return result;
    }

    std::mt19937 m_rng;
    Alphabet m_alphabet;
};
