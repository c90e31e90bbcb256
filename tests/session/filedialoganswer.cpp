#include "filedialoganswer.h"

#include "modalwatcher.h"

#include <QLineEdit>

FileDialogAnswer::Seen FileDialogAnswer::answer(QWidget *modal, const QString &fileName)
{
    Seen seen;
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (!dialog) {
        ModalWatcher::dismiss(modal);
        return seen;
    }
    seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->acceptMode(), true};
    if (fileName.isEmpty()) {
        dialog->reject();
        return seen;
    }
    // Typed as a user would: selectFile() leaves the name field alone while
    // it has the focus.
    auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameEdit) {
        dialog->reject();
        return seen;
    }
    nameEdit->setText(fileName);
    // QFileDialog hides its accept(), which checks the chosen file like the
    // dialog's own button does; it is public through QDialog.
    static_cast<QDialog *>(dialog)->accept();
    return seen;
}
