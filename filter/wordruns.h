#pragma once

#include "codeunittable.h"

#include <QString>

// The words of a line as filtering bounds them: the maximal runs of word
// units (QChar::isLetterOrNumber per UTF-16 unit).
class WordRuns
{
public:
    // visit(start, length) for every word, in line order.
    template<typename Visit>
    static void forEach(const QString &line, Visit visit)
    {
        const unsigned char *classes = CodeUnitTable::instance().classMap(Qt::CaseSensitive);
        const ushort *units = reinterpret_cast<const ushort *>(line.constData());
        const int length = line.size();
        int position = 0;
        while (position < length) {
            while (position < length && !(classes[units[position]] & CodeUnitTable::Word))
                ++position;
            const int start = position;
            while (position < length && (classes[units[position]] & CodeUnitTable::Word))
                ++position;
            if (position > start)
                visit(start, position - start);
        }
    }
};
