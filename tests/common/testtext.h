#pragma once

#include <QByteArray>
#include <QString>

// Text turned into the bytes of a file in a named encoding, made by the
// toolkit's codecs rather than by the readers under test.
namespace TestText {

// After a byte-order mark when asked for; never one otherwise.
QByteArray encoded(const QString &text, const QByteArray &codec, bool byteOrderMark = false);

} // namespace TestText
