#include "linefile.h"

#include "bytelinesplitter.h"
#include "lineblockreader.h"
#include "orderedpipeline.h"
#include "textencoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Content = std::function<bool(QIODevice &)>;

// Lines encoded at a time, a few MiB of them.
constexpr int sliceLines = 65536;
// What one QStringList can index, with room to spare.
constexpr int maxListLines = 250000000;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString outOfMemory()
{
    return QStringLiteral("not enough memory for so many or such long lines");
}

QString tooManyLines()
{
    return QStringLiteral("more lines than one list can hold (%1)").arg(maxListLines);
}

struct Part
{
    QStringList lines;
    qint64 strayBytes = 0;
};

// Each block with its own copy of the encoding, whose scratch room is not
// to be shared between threads.
Part decoded(const LineBlockReader &reader, LineBlockReader::Block &&block)
{
    Part part;
    if (reader.decodesLines())
        part.lines.swap(block.lines);
    else
        ByteLineSplitter::appendLines(TextEncoding(reader.encoding()), block.bytes.constData(), block.bytes.size(),
                                      &part.lines, &part.strayBytes);
    return part;
}

// The blocks are decoded on every core and joined in order, a block a
// thread and one more in hand, so little is held besides the lines.
bool readLines(QIODevice &device, LineFile::Ending ending, QStringList *lines, LineFile::Decoding *decoding,
               QString *error)
{
    LineBlockReader reader(device);
    if (!reader.start(decoding->forced))
        return fail(error, reader.errorString());
    qint64 strayBytes = 0;
    bool tooMany = false;
    const int threads = QThread::idealThreadCount();
    using Pipeline = OrderedPipeline<LineBlockReader::Block, Part>;
    const Pipeline::Outcome outcome = Pipeline::run(
        threads, threads + 1, [&](LineBlockReader::Block &block) { return reader.next(&block); },
        [&](LineBlockReader::Block &&block) { return decoded(reader, std::move(block)); },
        [&](Part &&part) {
            tooMany = part.lines.size() > maxListLines - lines->size();
            if (!tooMany) {
                lines->append(part.lines);
                strayBytes += part.strayBytes;
            }
            return !tooMany;
        });
    if (outcome == Pipeline::OutOfMemory)
        return fail(error, outOfMemory());
    if (tooMany)
        return fail(error, tooManyLines());
    if (reader.failed())
        return fail(error, reader.errorString());
    // A text stream reads one empty line from a lone byte-order mark.
    if (reader.heldOnlyMark() || (ending == LineFile::FinalLineFeedIsEmptyLine && reader.endedWithLineEnd()))
        lines->append(QString());
    decoding->used = reader.encodingName();
    decoding->strayBytes = strayBytes;
    return true;
}

// The device's error where it has one, else the reason writeContent gave.
bool contentFailed(const QFileDevice &file, QString *error)
{
    if (file.error() != QFileDevice::NoError || (error && error->isEmpty()))
        fail(error, file.errorString());
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool syncToDisk(QFileDevice &file, QString *error)
{
    return ::fsync(file.handle()) == 0 || fail(error, systemError());
}

// Pipes and devices: replacing them would cut off their readers.
bool writeDirectly(const QString &fileName, const Content &writeContent, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    return writeContent(file) || contentFailed(file, error);
}

// Where the target cannot be replaced whole; on failure the old bytes are
// put back as far as the disk allows.
bool writeInPlace(const QString &fileName, const Content &writeContent, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    const bool written = file.seek(0) && writeContent(file) && file.resize(file.pos());
    if (written ? syncToDisk(file, error) : contentFailed(file, error))
        return true;
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    return false;
}

QByteArray encoded(const QStringList &lines, int begin, int end, LineFile::Ending ending)
{
    QByteArray bytes;
    for (int i = begin; i < end; ++i) {
        if (i > 0 && ending == LineFile::FinalLineFeedIsEmptyLine)
            bytes += '\n';
        bytes += TextEncoding::encode(lines.at(i));
        if (ending == LineFile::EveryLineTerminated)
            bytes += '\n';
    }
    return bytes;
}

// Root can give the new file the old one's owner and group, others at most
// its group. QSaveFile copies the mode, but a change of owner drops set-id
// bits.
bool keepOwner(QFileDevice &file, const QString &fileName, QString *error)
{
    struct stat old;
    if (::stat(QFile::encodeName(fileName).constData(), &old) != 0)
        return true;
    const int handle = file.handle();
    if (::fchown(handle, old.st_uid, old.st_gid) != 0 && ::fchown(handle, uid_t(-1), old.st_gid) != 0)
        return true;
    return ::fchmod(handle, old.st_mode & 07777) == 0 || fail(error, systemError());
}

} // namespace

bool LineFile::read(const QString &fileName, Ending ending, QStringList *lines, QString *error, Decoding *decoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    return read(file, ending, lines, error, decoding);
}

bool LineFile::read(QIODevice &device, Ending ending, QStringList *lines, QString *error, Decoding *decoding)
{
    // Raw bytes, as a text stream reads them even from a text-mode device.
    const bool textMode = device.isTextModeEnabled();
    device.setTextModeEnabled(false);
    Decoding used;
    if (decoding)
        used.forced = decoding->forced;
    bool read = false;
    try {
        QStringList result;
        read = readLines(device, ending, &result, &used, error);
        if (read)
            lines->swap(result);
    } catch (const std::bad_alloc &) {
        read = fail(error, outOfMemory());
    }
    device.setTextModeEnabled(textMode);
    if (read && decoding)
        *decoding = used;
    return read;
}

bool LineFile::write(const QString &fileName, const QStringList &lines, Ending ending, QString *error,
                     Placement placement)
{
    return writeAtomically(
        fileName, [&](QIODevice &device) { return write(device, lines, ending, error); }, error, placement);
}

// Slices of the lines are encoded on every core and written in order.
bool LineFile::write(QIODevice &device, const QStringList &lines, Ending ending, QString *error)
{
    using Slice = std::pair<int, int>;
    int next = 0;
    bool written = true;
    const int threads = QThread::idealThreadCount();
    using Pipeline = OrderedPipeline<Slice, QByteArray>;
    const Pipeline::Outcome outcome = Pipeline::run(
        threads, 2 * threads + 1,
        [&](Slice &slice) {
            slice = {next, qMin(lines.size(), next + sliceLines)};
            next = slice.second;
            return slice.first < slice.second;
        },
        [&](Slice &&slice) { return encoded(lines, slice.first, slice.second, ending); },
        [&](QByteArray &&bytes) { return written = writeBytes(device, bytes, error); });
    return outcome == Pipeline::OutOfMemory ? fail(error, outOfMemory()) : written;
}

// A short write sets no error; the next attempt meets it.
bool LineFile::writeBytes(QIODevice &device, const QByteArray &bytes, QString *error)
{
    for (qint64 at = 0; at < bytes.size();) {
        const qint64 count = device.write(bytes.constData() + at, bytes.size() - at);
        if (count <= 0)
            return fail(error, device.errorString());
        at += count;
    }
    return true;
}

bool LineFile::canReplaceWhole(const QString &fileName)
{
    struct stat status;
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    // QSaveFile writes beside the file a link points to.
    const QString folder = QFileInfo(QFileInfo(fileName).canonicalFilePath()).absolutePath();
    return status.st_nlink == 1 && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool LineFile::writeAtomically(const QString &fileName, const Content &writeContent, QString *error,
                               Placement placement)
{
    if (error)
        error->clear();
    const QFileInfo target(fileName);
    if (target.isDir())
        return fail(error, QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile())
        return writeDirectly(fileName, writeContent, error);
    if (placement == ReplaceOrInPlace && !canReplaceWhole(fileName))
        return writeInPlace(fileName, writeContent, error);
    QSaveFile file(fileName);
    // Unbuffered, so the failure of the last write reaches writeContent
    // instead of an unchecked flush in commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    if (!keepOwner(file, fileName, error) || !(writeContent(file) || contentFailed(file, error))
        || !syncToDisk(file, error)) {
        file.cancelWriting();
        return false;
    }
    return file.commit() || fail(error, file.errorString());
}
