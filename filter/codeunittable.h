#pragma once

#include <QString>

#include <vector>

// Facts about single UTF-16 code units, looked up by table in the hot loops.
// Case folding is the one QString::indexOf applies to units outside surrogate
// pairs (QChar::toCaseFolded of the unit alone).
class CodeUnitTable
{
public:
    enum Class : unsigned char {
        Word = 1,     // QChar::isLetterOrNumber
        Crossing = 2, // a non-word unit that folds like a word unit (U+0345)
        FoldsLikeCrossing = 4, // folds like some Crossing unit (ι, Ι, U+1FBE, U+0345)
    };

    static const CodeUnitTable &instance();

    // 65536 entries each; identity and no Crossing units when case-sensitive.
    const ushort *foldMap(Qt::CaseSensitivity cs) const;
    const unsigned char *classMap(Qt::CaseSensitivity cs) const;
    // Case folding with ё folded like е, as word forms compare words.
    const ushort *wordFormFoldMap() const;
    QString wordFormFolded(const QString &text) const;

private:
    CodeUnitTable();

    std::vector<ushort> m_folded;
    std::vector<ushort> m_identity;
    std::vector<ushort> m_wordFormFolded;
    std::vector<unsigned char> m_insensitiveClasses;
    std::vector<unsigned char> m_sensitiveClasses;
};
