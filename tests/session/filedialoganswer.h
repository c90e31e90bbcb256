#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

// Answers a file dialog as the user does: types the file name and accepts,
// or cancels when the name is empty. Anything else modal is dismissed.
class FileDialogAnswer
{
public:
    // What the dialog looked like when it was answered.
    struct Seen
    {
        QString title;
        QStringList nameFilters;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        bool found = false;
        // The folder the dialog opened in.
        QString folder;
        // What the name field held when the dialog opened.
        QString suggestedName;
    };

    static Seen answer(QWidget *modal, const QString &fileName);
    // Runs the action, answering the file dialog it opens.
    static Seen whileRunning(const std::function<void()> &action, const QString &fileName);
    static void typeAndAccept(QFileDialog *dialog, const QString &fileName);
    static QLineEdit *nameField(QFileDialog *dialog);
};
