#include "standarddialogtranslator.h"

#include <QLibraryInfo>

StandardDialogTranslator::StandardDialogTranslator(QObject *parent)
    : QTranslator(parent)
{
}

bool StandardDialogTranslator::loadRussian()
{
    return load(QStringLiteral("qtbase_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}
