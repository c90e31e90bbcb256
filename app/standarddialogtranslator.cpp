/*
 * Loads Qt's qtbase_ru catalogue from Qt's installed translations directory.
 */
#include "standarddialogtranslator.h"

#include <QLibraryInfo>

bool StandardDialogTranslator::loadRussian()
{
    return load(QStringLiteral("qtbase_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}
