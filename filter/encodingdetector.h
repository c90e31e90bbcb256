#pragma once

#include "textencoding.h"

#include <memory>

struct uchardet;

// Picks the encoding of text without a byte-order mark from its bytes, fed
// in pieces: UTF-8 when valid; else the single-byte code page uchardet names;
// else UTF-8 with its stray bytes kept. Text whose stray bytes are
// outnumbered by its UTF-8 sequences stays UTF-8 too, and so does text whose
// every stray byte belongs to a UTF-8 sequence cut short (a file cut inside a
// character, a surrogate encoded on its own), which a code page would misread,
// and text holding a NUL byte, which no code page's text holds (UTF-16 and
// UTF-32 without a byte-order mark are not guessed).
class EncodingDetector
{
public:
    EncodingDetector();

    // Returns how many bytes it took: all but a UTF-8 sequence that the end
    // of the piece may have cut, unless atEnd.
    int add(const char *data, int size, bool atEnd);
    TextEncoding result() const;

private:
    const uchar *scan(const uchar *p, const uchar *stop, const uchar *end, bool atEnd);
    // Returns how many bytes the stray byte at p starts.
    int countStray(const uchar *p, const uchar *end);

    struct Release
    {
        void operator()(uchardet *detector) const;
    };

    std::unique_ptr<uchardet, Release> m_uchardet;
    qint64 m_fedBytes = 0;
    qint64 m_sequences = 0;
    qint64 m_strayBytes = 0;
    // Stray bytes in runs shaped as a UTF-8 sequence cut short.
    qint64 m_cutBytes = 0;
    // Stray bytes 80..9F: controls in the ISO code pages.
    qint64 m_controlBytes = 0;
    bool m_holdsNul = false;
};
