#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class QIODevice;

// Reads and writes lists of lines as text files. A line ends at LF, CR LF or
// a lone CR. A byte-order mark picks the encoding; without one,
// EncodingDetector does from the first 4 MiB (see LineBlockReader). Text is
// written as UTF-8 (stray bytes carried through), every write checked. A
// regular file is replaced only once its new content is complete and on
// disk, so a failed save keeps the old file; one that cannot be replaced
// whole is rewritten in place.
class LineFile
{
public:
    enum Ending {
        // Lines joined by line feeds; a final line end stands for a final
        // empty line (editor texts).
        FinalLineFeedIsEmptyLine,
        // Every line followed by a line feed; a final terminator adds no
        // line (stop-word lists).
        EveryLineTerminated,
    };

    // How the bytes of a file became text.
    struct Decoding
    {
        // A codec name to use instead of looking at the bytes; empty detects.
        QByteArray forced;
        // The encoding read, such as "UTF-8", "windows-1251" or "UTF-16LE".
        QByteArray used;
        // Bytes invalid in that encoding, kept as they were.
        qint64 strayBytes = 0;

        bool isPlainUtf8() const { return used == "UTF-8" && strayBytes == 0; }
    };

    // On failure: false, the reason in *error (no file name), *lines untouched.
    static bool read(const QString &fileName, Ending ending, QStringList *lines, QString *error = nullptr,
                     Decoding *decoding = nullptr);
    static bool read(QIODevice &device, Ending ending, QStringList *lines, QString *error = nullptr,
                     Decoding *decoding = nullptr);

    // Whether a file that cannot be replaced whole is rewritten in place
    // (a user's save, asked about first) or replaced all the same, cutting
    // its other names, and not written where its folder cannot be (files
    // the program keeps for itself).
    enum Placement { ReplaceOrInPlace, ReplaceOnly };

    // Devices, pipes and other files that are not regular are written
    // directly, never replaced.
    static bool write(const QString &fileName, const QStringList &lines, Ending ending, QString *error = nullptr,
                      Placement placement = ReplaceOrInPlace);
    static bool write(QIODevice &device, const QStringList &lines, Ending ending, QString *error = nullptr);

    // Runs writeContent on a temporary file beside fileName and moves it
    // into place only when writeContent returns true and all went well,
    // with the old file's owner and group where the process may give them.
    // A file that cannot be replaced whole is rewritten in place, and
    // restored if that fails.
    static bool writeAtomically(const QString &fileName, const std::function<bool(QIODevice &)> &writeContent,
                                QString *error = nullptr, Placement placement = ReplaceOrInPlace);

    // False for an existing regular file that a save must rewrite in place,
    // where a crash half-way leaves it half old, half new: its folder cannot
    // be written, or it has other names (hard links), which a new file in
    // its place would leave holding the old content.
    static bool canReplaceWhole(const QString &fileName);

    // All of bytes, however many writes it takes.
    static bool writeBytes(QIODevice &device, const QByteArray &bytes, QString *error = nullptr);
};
