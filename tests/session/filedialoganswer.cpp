/*
 * Answers a file dialog that shows up as the active modal widget. answer() records what the dialog
 * showed in a Seen, then either cancels the dialog or types the name and accepts it; any other
 * modal widget is dismissed and gets back a Seen with found false. whileRunning and
 * whileRunningWithBoxes run an action under a ModalWatcher that hands each modal to answer(). The
 * second one also clicks through message boxes, recording their titles, texts and icons. It defers
 * the dialog's answer with a zero timer, so the watcher is free when accept() raises a question of
 * its own.
 */
#include "filedialoganswer.h"

#include "modalwatcher.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

FileDialogAnswer::Seen FileDialogAnswer::answer(QWidget *modal, const QString &fileName)
{
    Seen seen;
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (!dialog) {
        ModalWatcher::dismiss(modal);
        return seen;
    }
    const QLineEdit *name = nameField(dialog);
    // The snapshot is taken before the dialog is answered, so suggestedName holds what the name
    // field showed on opening, or an empty string when no name field is found.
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

FileDialogAnswer::Boxes FileDialogAnswer::whileRunningWithBoxes(const std::function<void()> &action,
                                                                const QString &fileName, Seen *dialog)
{
    Boxes boxes;
    const ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            // The modal is the timer's context object, so the call is dropped if the dialog is
            // destroyed before the event loop runs it; the result reaches the caller only through
            // the optional pointer.
            QTimer::singleShot(0, modal, [=] {
                const Seen seen = answer(modal, fileName);
                if (dialog)
                    *dialog = seen;
            });
            return;
        }
        boxes.titles << box->windowTitle();
        boxes.texts << box->text();
        boxes.icons << box->icon();
        QAbstractButton *yes = box->button(QMessageBox::Yes);
        // Yes is preferred, so a replace question is agreed to; a box without a Yes button gets
        // Ok.
        QTest::mouseClick(yes ? yes : box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    action();
    return boxes;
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
    // Looked up by object name, so this depends on the widget-based dialog; it returns null when
    // the dialog has no child of that name, and typeAndAccept then cancels.
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}
