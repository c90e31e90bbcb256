/*
 * Builds, once and on first use, tables indexed by every UTF-16 code unit: the unit itself, its
 * case fold, a fold that also takes ё for е, and class bits with and without case. The constructor
 * fills them in three passes, each needing the one before. The accessors hand out raw pointers
 * into these tables, which live as long as the program because the table is a function-local
 * static.
 */
#include "codeunittable.h"

#include <QChar>

namespace {
constexpr int UnitCount = 0x10000;
}

const CodeUnitTable &CodeUnitTable::instance()
{
    // Built on the first call; the language runs this construction once even when several threads
    // make that call together.
    static const CodeUnitTable table;
    return table;
}

CodeUnitTable::CodeUnitTable()
    : m_folded(UnitCount), m_identity(UnitCount),
      m_insensitiveClasses(UnitCount), m_sensitiveClasses(UnitCount)
{
    std::vector<bool> foldsFromWord(UnitCount);
    for (int u = 0; u < UnitCount; ++u) {
        m_identity[u] = ushort(u);
        // Units of the BMP fold within the BMP; surrogates fold to themselves.
        m_folded[u] = ushort(QChar::toCaseFolded(uint(u)));
        if (QChar(ushort(u)).isLetterOrNumber()) {
            m_sensitiveClasses[u] = Word;
            // Records the fold target of a word unit, so that the next pass can find non-word
            // units that fold to the same unit.
            foldsFromWord[m_folded[u]] = true;
        }
    }
    std::vector<bool> foldsFromCrossing(UnitCount);
    for (int u = 0; u < UnitCount; ++u) {
        m_insensitiveClasses[u] = m_sensitiveClasses[u];
        if (!m_sensitiveClasses[u] && foldsFromWord[m_folded[u]]) {
            m_insensitiveClasses[u] = Crossing;
            foldsFromCrossing[m_folded[u]] = true;
        }
    }
    for (int u = 0; u < UnitCount; ++u) {
        // This is a separate loop because it needs foldsFromCrossing complete. Any unit, word or
        // not, that shares a fold target with a Crossing unit gets the bit.
        if (foldsFromCrossing[m_folded[u]])
            m_insensitiveClasses[u] |= FoldsLikeCrossing;
    }
    m_wordFormFolded = m_folded;
    for (ushort &unit : m_wordFormFolded) {
        if (unit == 0x0451) // ё
            unit = 0x0435;  // е
    }
}

const ushort *CodeUnitTable::foldMap(Qt::CaseSensitivity cs) const
{
    return cs == Qt::CaseSensitive ? m_identity.data() : m_folded.data();
}

const unsigned char *CodeUnitTable::classMap(Qt::CaseSensitivity cs) const
{
    return cs == Qt::CaseSensitive ? m_sensitiveClasses.data() : m_insensitiveClasses.data();
}

const ushort *CodeUnitTable::wordFormFoldMap() const
{
    return m_wordFormFolded.data();
}

QString CodeUnitTable::wordFormFolded(const QString &text) const
{
    QString folded(text.size(), Qt::Uninitialized);
    const ushort *units = reinterpret_cast<const ushort *>(text.constData());
    ushort *out = reinterpret_cast<ushort *>(folded.data());
    for (int i = 0; i < text.size(); ++i)
        out[i] = m_wordFormFolded[units[i]];
    return folded;
}
