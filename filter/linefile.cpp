#include "linefile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

#include <memory>

namespace {

constexpr int chunkSize = 4 << 20;
// The portion a QTextStream reads from its device at a time.
constexpr int streamFillSize = 16384;
constexpr int utf8Mib = 106;

// Splits decoded text into lines as it arrives, keeping the unfinished last
// line until more text or the end comes.
class LineSplitter
{
public:
    explicit LineSplitter(QStringList *lines) : m_lines(lines) {}

    // One portion of the stream's reading, carriage returns removed as the
    // stream removes them: after decoding.
    void add(QString text)
    {
        text.remove(QLatin1Char('\r'));
        m_readPastLineFeed = true;
        int start = 0;
        for (int lf = text.indexOf(QLatin1Char('\n')); lf >= 0; lf = text.indexOf(QLatin1Char('\n'), start)) {
            m_lines->append(m_pending.isEmpty() ? text.mid(start, lf - start)
                                                : m_pending + text.midRef(start, lf - start));
            m_pending.clear();
            m_readPastLineFeed = false;
            start = lf + 1;
        }
        m_pending += text.midRef(start);
    }

    // A stream whose last line feed ended its buffer while the device still
    // held bytes (that decoded to nothing) reads one more, empty line.
    void finish()
    {
        if (!m_pending.isEmpty() || m_readPastLineFeed)
            m_lines->append(m_pending);
    }

private:
    QStringList *m_lines;
    QString m_pending;
    bool m_readPastLineFeed = false;
};

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool LineFile::read(const QString &fileName, Ending ending, QStringList *lines, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    const QStringList content = read(file, ending);
    if (file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    *lines = content;
    return true;
}

QStringList LineFile::read(QIODevice &device, Ending ending)
{
    // Raw bytes, as the stream reads them even from a text-mode device.
    const bool textMode = device.isTextModeEnabled();
    device.setTextModeEnabled(false);
    QStringList lines;
    LineSplitter splitter(&lines);
    std::unique_ptr<QTextDecoder> decoder;
    bool utf8 = true;
    char lastByte = 0;
    for (;;) {
        const QByteArray chunk = device.read(chunkSize);
        if (chunk.isEmpty())
            break;
        lastByte = chunk.back();
        if (!decoder) {
            QTextCodec *codec = QTextCodec::codecForUtfText(chunk, QTextCodec::codecForName("UTF-8"));
            utf8 = codec->mibEnum() == utf8Mib;
            decoder.reset(codec->makeDecoder());
        }
        for (int at = 0; at < chunk.size(); at += streamFillSize)
            splitter.add(decoder->toUnicode(chunk.constData() + at, qMin(streamFillSize, chunk.size() - at)));
    }
    device.setTextModeEnabled(textMode);
    splitter.finish();
    // A line feed as the very last byte stands for a final empty line; a
    // single byte never decodes to a line feed in the UTF-16 and UTF-32 forms.
    if (ending == FinalLineFeedIsEmptyLine && lastByte == '\n' && utf8)
        lines.append(QString());
    return lines;
}

bool LineFile::write(const QString &fileName, const QStringList &lines, Ending ending, QString *error)
{
    return writeAtomically(fileName, [&](QIODevice &device) { return write(device, lines, ending); }, error);
}

bool LineFile::write(QIODevice &device, const QStringList &lines, Ending ending)
{
    QByteArray buffer;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 && ending == FinalLineFeedIsEmptyLine)
            buffer += '\n';
        buffer += lines.at(i).toUtf8();
        if (ending == EveryLineTerminated)
            buffer += '\n';
        if (buffer.size() >= chunkSize) {
            if (device.write(buffer) != buffer.size())
                return false;
            buffer.clear();
        }
    }
    return device.write(buffer) == buffer.size();
}

bool LineFile::writeAtomically(const QString &fileName, const std::function<bool(QIODevice &)> &writeContent,
                               QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (!writeContent(file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}
