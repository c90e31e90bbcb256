#pragma once

#include "codeunittable.h"

#include <QString>

#include <type_traits>

// The words of a line as filtering bounds them: the maximal runs of word
// units (QChar::isLetterOrNumber per UTF-16 unit), the same boundaries as
// the whole-word search.
class WordRuns
{
public:
    static const ushort *unitsOf(const QString &s)
    {
        return reinterpret_cast<const ushort *>(s.constData());
    }

    // visit(start, length) for every run, in line order; a visit that
    // returns bool stops the walk by returning true. Returns whether one did.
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
            if (position > start && stops(visit, start, position - start))
                return true;
        }
        return false;
    }

private:
    template<typename Visit>
    static bool stops(Visit &visit, int start, int length)
    {
        if constexpr (std::is_void_v<decltype(visit(start, length))>) {
            visit(start, length);
            return false;
        } else {
            return visit(start, length);
        }
    }
};
