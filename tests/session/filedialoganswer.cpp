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
    const QLineEdit *name = nameField(dialog);
    seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->acceptMode(), true,
            dialog->directory().absolutePath(), name ? name->text() : QString()};
    if (fileName.isEmpty())
        dialog->reject();
    else
        typeAndAccept(dialog, fileName);
    return seen;
}

FileDialogAnswer::Seen FileDialogAnswer::whileRunning(const std::function<void()> &action, const QString &fileName)
{
    Seen seen;
    const ModalWatcher watcher([&](QWidget *modal) { seen = answer(modal, fileName); });
    action();
    return seen;
}

// Typed as a user would: selectFile() leaves the name field alone while it
// has the focus. QFileDialog hides its accept(), which checks the chosen
// file like the dialog's own button does; it is public through QDialog.
void FileDialogAnswer::typeAndAccept(QFileDialog *dialog, const QString &fileName)
{
    QLineEdit *nameEdit = nameField(dialog);
    if (!nameEdit) {
        dialog->reject();
        return;
    }
    nameEdit->setText(fileName);
    static_cast<QDialog *>(dialog)->accept();
}

QLineEdit *FileDialogAnswer::nameField(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}
