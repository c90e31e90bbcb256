/*
 * Opens a hunspell dictionary and two Snowball stemmers, recording the first failure in m_error,
 * and analyses single words with them. openDictionary checks both files, loads hunspell, finds a
 * codec for the dictionary's encoding and probes a known word; the stemmers are opened only when
 * all of that succeeds. analyse routes a word by its content: a run over 100 units is returned
 * untouched, Cyrillic words get dictionary lemmas and a Russian stem, other words with letters get
 * an English stem, and words without letters stay as they are.
 */
#include "lemmalookup.h"

#include "codeunittable.h"

#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>

#include <hunspell.hxx>
#include <libstemmer.h>

namespace {

// A word every Russian dictionary knows; a dictionary that does not is the
// wrong one or damaged.
const QString probeWord = QStringLiteral("дом");

// Longer runs are no words of a language (hunspell gives up at 100 bytes);
// they are taken as they are, without copies of a huge line.
constexpr int longestWord = 100;

QString checkFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(fileName);
    if (!info.isFile())
        return QStringLiteral("%1: not a file").arg(fileName);
    if (!info.isReadable())
        return QStringLiteral("%1: not readable").arg(fileName);
    return QString();
}

bool hasCyrillic(const QString &word)
{
    // Cyrillic and Cyrillic Supplement blocks, U+0400 to U+052F.
    return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052f; });
}

bool hasLetter(const QString &word)
{
    return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); });
}

QString capitalised(const QString &word)
{
    // Uppercases only the first unit; e.g. "москва" becomes "Москва".
    return word.left(1).toUpper() + word.mid(1);
}

} // namespace

LemmaLookup::LemmaLookup(const QString &dictionary)
{
    // Opening the stemmers only after the dictionary has opened keeps m_error on the dictionary's
    // own failure instead of overwriting it.
    if (openDictionary(dictionary))
        openStemmers();
}

LemmaLookup::~LemmaLookup()
{
    if (m_russian)
        sb_stemmer_delete(m_russian);
    if (m_english)
        sb_stemmer_delete(m_english);
}

QString LemmaLookup::defaultDictionary()
{
    const QString configured = qEnvironmentVariable("CLEARLINES_DICTIONARY");
    return configured.isEmpty() ? QStringLiteral("/usr/share/hunspell/ru_RU") : configured;
}

bool LemmaLookup::isAvailable() const
{
    return m_error.isEmpty();
}

QString LemmaLookup::errorString() const
{
    return m_error;
}

bool LemmaLookup::openDictionary(const QString &dictionary)
{
    const QString aff = dictionary + QStringLiteral(".aff");
    const QString dic = dictionary + QStringLiteral(".dic");
    m_error = checkFile(aff);
    if (m_error.isEmpty())
        m_error = checkFile(dic);
    if (!m_error.isEmpty())
        return false;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    const std::string encoding = m_hunspell->get_dict_encoding();
    m_codec = QTextCodec::codecForName(encoding.c_str());
    if (!m_codec)
        m_error = QStringLiteral("%1: unknown encoding %2").arg(aff, QString::fromStdString(encoding));
    else if (dictionaryStems(probeWord).isEmpty())
        m_error = QStringLiteral("%1: not a Russian dictionary, it does not know the word \"%2\"").arg(dic, probeWord);
    if (m_error.isEmpty())
        return true;
    // With hunspell dropped, lemmasOf returns no lemmas for any word.
    m_hunspell.reset();
    return false;
}

bool LemmaLookup::openStemmers()
{
    m_russian = sb_stemmer_new("russian", "UTF_8");
    m_english = sb_stemmer_new("english", "UTF_8");
    if (!m_russian || !m_english)
        m_error = QStringLiteral("the Snowball stemmers for Russian and English are missing");
    return m_error.isEmpty();
}

LemmaLookup::Analysis LemmaLookup::analyse(const QString &word)
{
    // For example, a 150-unit run gets no lemmas and itself as its stem, without reaching hunspell
    // or a stemmer.
    if (word.size() > longestWord)
        return {QStringList(), word};
    if (hasCyrillic(word))
        return {lemmasOf(word), stemOf(word, m_russian)};
    return {QStringList(), stemOf(word, hasLetter(word) ? m_english : nullptr)};
}

// The dictionary spells names with a capital letter: "Москва", not "москва".
// It holds only Cyrillic words.
QStringList LemmaLookup::lemmasOf(const QString &word)
{
    if (!m_hunspell)
        return {};
    QStringList stems = dictionaryStems(word.toLower());
    if (stems.isEmpty())
        stems = dictionaryStems(capitalised(word.toLower()));
    QStringList lemmas;
    for (const QString &stem : qAsConst(stems)) {
        const QString lemma = CodeUnitTable::instance().wordFormFolded(stem);
        // Different stems can fold to the same lemma, e.g. when they differ only in case or in ё,
        // so repeats are dropped and first-seen order is kept.
        if (!lemmas.contains(lemma))
            lemmas.append(lemma);
    }
    return lemmas;
}

QStringList LemmaLookup::dictionaryStems(const QString &spelling)
{
    // ConvertInvalidToNull counts the characters the dictionary's codec cannot encode; such a word
    // cannot be in the dictionary, so it gets no stems. IgnoreHeader keeps the codec from writing
    // a byte-order mark.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull | QTextCodec::IgnoreHeader);
    const QByteArray encoded = m_codec->fromUnicode(spelling.constData(), spelling.size(), &state);
    if (state.invalidChars > 0)
        return {};
    QStringList stems;
    // stem(analyze()) gives what stem() gives, in less time.
    for (const std::string &stem : m_hunspell->stem(m_hunspell->analyze(encoded.toStdString())))
        stems.append(m_codec->toUnicode(stem.data(), int(stem.size())));
    return stems;
}

// A word without letters (a number) is its own stem.
QString LemmaLookup::stemOf(const QString &word, sb_stemmer *stemmer)
{
    if (!stemmer)
        return word;
    // Lowercased and sent as UTF-8 because both stemmers were opened for UTF_8 input.
    const QByteArray utf8 = word.toLower().toUtf8();
    const sb_symbol *stem = sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol *>(utf8.constData()),
                                            utf8.size());
    if (!stem)
        return word;
    // The stem is folded for case and ё like the lemmas, so stems and lemmas compare under the
    // same word-form folding.
    return CodeUnitTable::instance().wordFormFolded(
        QString::fromUtf8(reinterpret_cast<const char *>(stem), sb_stemmer_length(stemmer)));
}
