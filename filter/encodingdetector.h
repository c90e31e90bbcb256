#pragma once

#include "textencoding.h"

// Picks the encoding of text without a byte-order mark from its bytes, fed
// in pieces: UTF-8 when valid; else Windows-1251 when the bytes that are not
// UTF-8 read as Russian and outnumber the UTF-8 sequences; else UTF-8 with
// its stray bytes kept.
//
// Windows-1251 holds the Russian letters at C0..FF, Ё at A8 and ё at B8.
// Russian words are runs of them; the accented letters of a Western code
// page, which share those bytes, mostly stand alone among ASCII letters. So
// stray bytes read as Russian when nine in ten of them are such letters, and
// letters next to letters outnumber letters next to ASCII letters four to
// one.
class EncodingDetector
{
public:
    // Returns how many bytes it took: all but a UTF-8 sequence that the end
    // of the piece may have cut, unless atEnd.
    int add(const char *data, int size, bool atEnd);
    TextEncoding result() const;

private:
    void countNeighbours(uchar byte);

    qint64 m_sequences = 0;
    qint64 m_strayBytes = 0;
    qint64 m_highBytes = 0; // stray ones
    qint64 m_letters = 0;
    qint64 m_letterPairs = 0;
    qint64 m_mixedPairs = 0;
    uchar m_previous = 0;
};
