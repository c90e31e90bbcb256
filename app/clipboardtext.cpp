#include "clipboardtext.h"

#include "groupednumber.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <new>

namespace {

// What one QString or QByteArray can hold, less its header.
constexpr qint64 arrayLimit = (qint64(1) << 31) - 64;
constexpr qint64 stringLimit = arrayLimit / 2;

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

} // namespace

qint64 ClipboardText::characterLimit()
{
    bool set = false;
    const qint64 limit = qEnvironmentVariable("CLEARLINES_CLIPBOARD_LIMIT").toLongLong(&set);
    return set && limit >= 0 ? qMin(limit, stringLimit) : stringLimit;
}

bool ClipboardText::copy(const QStringList &lines, QString *reason)
{
    qint64 characters = lines.isEmpty() ? 0 : lines.size() - 1;
    for (const QString &line : lines)
        characters += line.size();
    const qint64 limit = characterLimit();
    // A character takes at most three bytes in UTF-8, so only a long text
    // needs its bytes counted.
    if (characters > limit || (characters * 3 > arrayLimit && utf8Size(lines) > arrayLimit)) {
        *reason = tr("Текст слишком велик для буфера обмена: %1 знаков, а вмещается не больше %2. "
                     "Сохраните его в файл.")
                      .arg(GroupedNumber::text(characters), GroupedNumber::text(qMin(limit, arrayLimit / 3)));
        return false;
    }
    try {
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
    } catch (const std::bad_alloc &) {
        *reason = tr("Не хватило памяти, чтобы скопировать текст в буфер обмена. Сохраните его в файл.");
        return false;
    }
    return true;
}

qint64 ClipboardText::utf8Size(const QStringList &lines)
{
    qint64 bytes = lines.isEmpty() ? 0 : lines.size() - 1;
    for (const QString &line : lines) {
        // A surrogate counts three, as a lone one is written; a pair takes
        // four, so the count errs on the safe side.
        for (const QChar character : line)
            bytes += character.unicode() < 0x80 ? 1 : character.unicode() < 0x800 ? 2 : 3;
    }
    return bytes;
}
