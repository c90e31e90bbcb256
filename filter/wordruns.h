#pragma once

#include "codeunittable.h"

#include <QString>

// The words of a line as word forms see it: the maximal runs of word units
// (QChar::isLetterOrNumber per UTF-16 unit), the same boundaries as the
// whole-word search.
class WordRuns
{
public:
    static const ushort *unitsOf(const QString &s)
    {
        return reinterpret_cast<const ushort *>(s.constData());
    }

    // visit(start, length) for every run, in line order, until it returns
    // true; returns whether it did.
    template<typename Visit>
    static bool forEach(const QString &line, Visit visit)
    {
        const unsigned char *classes = CodeUnitTable::instance().classMap(Qt::CaseSensitive);
        const ushort *units = unitsOf(line);
        const int length = line.size();
        int position = 0;
        while (position < length) {
            while (position < length && !(classes[units[position]] & CodeUnitTable::Word))
                ++position;
            const int start = position;
            while (position < length && (classes[units[position]] & CodeUnitTable::Word))
                ++position;
            if (position > start && visit(start, position - start))
                return true;
        }
        return false;
    }
};
