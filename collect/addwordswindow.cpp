#include "addwordswindow.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

AddWordsWindow::AddWordsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Добавление минус-слов"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("По одному слову или фразе в строке:"), this);
    edtWords = new QPlainTextEdit(this);
    // The words never hold a tab typed by mistake: Tab reaches the button.
    edtWords->setTabChangesFocus(true);
    label->setBuddy(edtWords);
    btnAddWords = new QPushButton(tr("Добавить слова"), this);
    btnAddWords->setToolTip(tr("Добавить слова (Ctrl+Enter)"));
    layout->addWidget(label);
    layout->addWidget(edtWords);
    layout->addWidget(btnAddWords);

    auto *press = new QAction(this);
    press->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_Return), QKeySequence(Qt::CTRL + Qt::Key_Enter)});
    addAction(press);
    connect(press, SIGNAL(triggered()), btnAddWords, SLOT(click()));
    connect(btnAddWords, SIGNAL(clicked()), this, SLOT(enterWords()));
}

void AddWordsWindow::showOver(const QWidget *window)
{
    show();
    // The frame is known once shown; the window system may add to the size.
    QRect frame = frameGeometry();
    frame.moveCenter(window->frameGeometry().center());
    move(frame.topLeft());
    raise();
    activateWindow();
}

void AddWordsWindow::enterWords()
{
    emit wordsEntered(edtWords->document()->toPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts));
    close();
}
