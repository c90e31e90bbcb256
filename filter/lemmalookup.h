#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;
class QTextCodec;
struct sb_stemmer;

// The lemmas of a word from a hunspell dictionary and its Snowball stem
// (Russian for words with Cyrillic letters, English for other words), both
// folded for case and ё like the words themselves. One handle serves one
// thread at a time. A dictionary that cannot be used leaves the handle
// unavailable: every word is then unknown and its own stem.
class LemmaLookup
{
public:
    struct Analysis
    {
        QStringList lemmas; // empty when the dictionary does not know the word
        QString stem;
    };

    // dictionary: the path of its .aff and .dic files without the extension.
    explicit LemmaLookup(const QString &dictionary = defaultDictionary());
    ~LemmaLookup();
    LemmaLookup(const LemmaLookup &) = delete;
    LemmaLookup &operator=(const LemmaLookup &) = delete;

    // CLEARLINES_DICTIONARY when set, otherwise Debian's Russian dictionary.
    static QString defaultDictionary();

    bool isAvailable() const;
    // Why it is not available, naming the file.
    QString errorString() const;

    // word: folded for case and ё (CodeUnitTable::wordFormFolded).
    Analysis analyse(const QString &word);

private:
    bool openDictionary(const QString &dictionary);
    bool openStemmers();
    QStringList lemmasOf(const QString &word);
    QStringList dictionaryStems(const QString &spelling);
    QString stemOf(const QString &word, sb_stemmer *stemmer);

    std::unique_ptr<Hunspell> m_hunspell;
    QTextCodec *m_codec = nullptr;
    sb_stemmer *m_russian = nullptr;
    sb_stemmer *m_english = nullptr;
    QString m_error;
};
