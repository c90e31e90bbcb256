#include "failurereason.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <optional>

#include <locale.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

#define RUSSIAN(text) QT_TRANSLATE_NOOP("WidgetClearLinesWithUnneededWords", text)

const char *const noSuchFile = RUSSIAN("нет такого файла или папки");
const char *const noPermission = RUSSIAN("нет прав доступа");
const char *const isFolder = RUSSIAN("это папка, а не файл");
const char *const noMemory = RUSSIAN("не хватает памяти");

struct SystemError
{
    int number;
    const char *russian;
};

// Said so that the user knows what to do about it.
const SystemError systemErrors[] = {
    {ENOENT, noSuchFile},
    {EACCES, noPermission},
    {EPERM, RUSSIAN("действие не разрешено")},
    {EISDIR, isFolder},
    {ENOTDIR, RUSSIAN("в пути к файлу вместо папки стоит файл")},
    {ENOSPC, RUSSIAN("на диске нет места")},
    {EDQUOT, RUSSIAN("исчерпана дисковая квота")},
    {EROFS, RUSSIAN("файловая система доступна только для чтения")},
    {EFBIG, RUSSIAN("файл слишком велик")},
    {ENOMEM, noMemory},
};

// A text that others give for a failure. %1 stands for a part that the
// Russian text takes over, or leaves out when it has no %1.
struct OtherText
{
    // Qt's texts pass through its translations, so they come in English or
    // in Russian; the line files' texts (no context) are plain English.
    const char *context;
    const char *english;
    const char *russian;
};

const OtherText otherTexts[] = {
    {"QIODevice", "file to open is a directory", isFolder},
    {"QSaveFile", "Filename refers to a directory", isFolder},
    {"QSaveFile", "Existing file %1 is not writable", noPermission},
    {nullptr, "it is a folder", isFolder},
    {nullptr, "the file is larger than 2 GB", RUSSIAN("файл больше 2 ГБ")},
    {nullptr, "not enough memory for so many or such long lines",
     RUSSIAN("не хватает памяти на столько строк или на такие длинные строки")},
    {nullptr, "unknown encoding %1", RUSSIAN("неизвестная кодировка %1")},
};

#undef RUSSIAN

// The system's own text in the locale the program runs in, and the plain
// English one that Qt also uses for some errors.
bool isSystemText(const QString &reason, int number)
{
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return reason == QString::fromLocal8Bit(std::strerror(number))
        || (plain && reason == QString::fromLocal8Bit(strerror_l(number, plain)));
}

// The part that %1 stood for; nothing when the reason is not this text.
std::optional<QString> matchedPart(const QString &reason, const QString &text)
{
    const int mark = text.indexOf(QLatin1String("%1"));
    if (mark < 0)
        return reason == text ? std::optional<QString>(QString()) : std::nullopt;
    const QStringRef before = text.leftRef(mark);
    const QStringRef after = text.midRef(mark + 2);
    if (reason.size() < before.size() + after.size() || !reason.startsWith(before) || !reason.endsWith(after))
        return std::nullopt;
    return reason.mid(before.size(), reason.size() - before.size() - after.size());
}

std::optional<QString> matchedPart(const QString &reason, const OtherText &text)
{
    const std::optional<QString> part = matchedPart(reason, QString::fromUtf8(text.english));
    if (part || !text.context)
        return part;
    return matchedPart(reason, QCoreApplication::translate(text.context, text.english));
}

} // namespace

QString FailureReason::inRussian(const QString &reason)
{
    for (const SystemError &error : systemErrors) {
        if (isSystemText(reason, error.number))
            return tr(error.russian);
    }
    for (const OtherText &text : otherTexts) {
        if (const std::optional<QString> part = matchedPart(reason, text))
            return tr(text.russian).replace(QLatin1String("%1"), *part);
    }
    return reason;
}
