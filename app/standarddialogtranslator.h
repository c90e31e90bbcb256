#pragma once

#include <QTranslator>

// Qt's own Russian texts (Debian's qttranslations5-l10n), so the file
// dialogs and the message-box buttons speak the language of the window.
class StandardDialogTranslator : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // False when the translations are not installed; the dialogs then stay English.
    bool loadRussian();
};
