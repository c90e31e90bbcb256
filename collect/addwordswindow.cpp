/*
 * Builds a separate window for pasting stop words, with a summary label and a button. Changes to
 * the text and to the stop-word model restart one single-shot timer, and its timeout recounts the
 * summary from the text's entries and the model's list, so a burst of edits costs one count. The
 * button, or Ctrl+Return or Ctrl+Enter through a window action, emits wordsEntered with the
 * entries and closes the window; Escape only closes it. The model may be set after construction,
 * and it is held through a QPointer, so once the model is gone its list counts as empty.
 */
#include "addwordswindow.h"

#include "entrysummary.h"
#include "entrytextedit.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

AddWordsWindow::AddWordsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Добавление минус-слов"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("По одному слову или фразе в строке:"), this);
    edtWords = new EntryTextEdit(this);
    edtWords->setAccessibleName(tr("Новые минус-слова, по одному в строке"));
    // The words never hold a tab typed by mistake: Tab reaches the button.
    edtWords->setTabChangesFocus(true);
    label->setBuddy(edtWords);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setToolTip(tr("Повторы: строки, которые уже есть выше или в списке минус-слов, без учёта регистра"));
    btnAddWords = new QPushButton(tr("Добавить слова"), this);
    btnAddWords->setToolTip(tr("Добавить слова (Ctrl+Enter)"));
    layout->addWidget(label);
    layout->addWidget(edtWords);
    layout->addWidget(lblSummary);
    layout->addWidget(btnAddWords);

    // Both the main Return and the keypad Enter, and each goes through the button's click, so
    // every path ends in enterWords.
    addShortcut({QKeySequence(Qt::CTRL + Qt::Key_Return), QKeySequence(Qt::CTRL + Qt::Key_Enter)}, SLOT(click()),
                btnAddWords);
    addShortcut({QKeySequence(Qt::Key_Escape)}, SLOT(close()), this);
    connect(btnAddWords, SIGNAL(clicked()), this, SLOT(enterWords()));
    // Runs after edtWords exists, since the timer is connected to its textChanged.
    setUpSummary();
}

// Counted once typing pauses: on a long list a count takes longer than a
// keystroke may.
void AddWordsWindow::setUpSummary()
{
    summaryTimer = new QTimer(this);
    summaryTimer->setSingleShot(true);
    summaryTimer->setInterval(summaryDelayMs);
    connect(summaryTimer, SIGNAL(timeout()), this, SLOT(updateSummary()));
    connect(edtWords, SIGNAL(textChanged()), summaryTimer, SLOT(start()));
    // The first summary shows at once instead of after the delay.
    updateSummary();
}

void AddWordsWindow::addShortcut(const QList<QKeySequence> &keys, const char *slot, QObject *receiver)
{
    // The action belongs to the window, so its keys work while the window has focus.
    auto *action = new QAction(this);
    action->setShortcuts(keys);
    addAction(action);
    connect(action, SIGNAL(triggered()), receiver, slot);
}

void AddWordsWindow::showOver(const QWidget *window)
{
    show();
    // The frame is known once shown; the window system may add to the size.
    QRect frame = frameGeometry();
    // Centres this frame on the other window's frame, then moves by the frame's top-left corner so
    // the window system's border is counted.
    frame.moveCenter(window->frameGeometry().center());
    move(frame.topLeft());
    raise();
    activateWindow();
}

void AddWordsWindow::setStopWordList(QStringListModel *list)
{
    stopWordList = list;
    // Each reset, insert, removal or edit of the model restarts the timer, so the repeat count
    // follows the list.
    for (const char *signal : {SIGNAL(modelReset()), SIGNAL(rowsInserted(QModelIndex,int,int)),
                               SIGNAL(rowsRemoved(QModelIndex,int,int)),
                               SIGNAL(dataChanged(QModelIndex,QModelIndex,QVector<int>))})
        connect(list, signal, summaryTimer, SLOT(start()));
    updateSummary();
}

void AddWordsWindow::updateSummary()
{
    // Null when no model was set or the model is gone; an empty list is used then.
    const QStringList listed = stopWordList ? stopWordList->stringList() : QStringList();
    lblSummary->setText(EntrySummary(edtWords->entries(), listed).text());
}

void AddWordsWindow::enterWords()
{
    // Emitted before closing, so receivers get the entries while the window is still open.
    emit wordsEntered(edtWords->entries());
    close();
}
