#pragma once

#include <QStringList>

#include <functional>

class QIODevice;

// Reads and writes lists of lines as UTF-8 text files. Reading follows the
// rules of a text-mode QTextStream with the "UTF-8" codec: every carriage
// return is dropped, a byte-order mark picks the encoding, a line ends at a
// line feed. Files are written through a temporary file that replaces the
// target only once it is complete, so a failed save keeps the old file.
class LineFile
{
public:
    enum Ending {
        // Lines joined by line feeds; a final line feed stands for a final
        // empty line (editor texts).
        FinalLineFeedIsEmptyLine,
        // Every line followed by a line feed; a final terminator adds no
        // line (stop-word lists).
        EveryLineTerminated,
    };

    // False, with lines untouched and the reason in error, when the file
    // cannot be read.
    static bool read(const QString &fileName, Ending ending, QStringList *lines, QString *error = nullptr);
    static QStringList read(QIODevice &device, Ending ending);

    // False, with the old file kept and the reason in error, on any failure.
    static bool write(const QString &fileName, const QStringList &lines, Ending ending, QString *error = nullptr);
    static bool write(QIODevice &device, const QStringList &lines, Ending ending);

    // Runs writeContent on a temporary file beside fileName and moves it
    // into place only when writeContent returns true and all went well.
    static bool writeAtomically(const QString &fileName,
                                const std::function<bool(QIODevice &)> &writeContent, QString *error = nullptr);
};
