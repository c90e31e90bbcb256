/*
 * Encodes with a named codec. IgnoreHeader stops the codec adding its own byte-order mark, so one
 * appears only when prepended here.
 */
#include "testtext.h"

#include <QTextCodec>

#include <memory>

namespace TestText {

QByteArray encoded(const QString &text, const QByteArray &codec, bool byteOrderMark)
{
    const std::unique_ptr<QTextEncoder> encoder(
        QTextCodec::codecForName(codec)->makeEncoder(QTextCodec::IgnoreHeader));
    return encoder->fromUnicode(byteOrderMark ? QChar(QChar::ByteOrderMark) + text : text);
}

} // namespace TestText
