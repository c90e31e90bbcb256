#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class EntryTextEdit;
class QLabel;
class QPushButton;
class QStringListModel;
class QTimer;

// The window that takes a pasted list of stop words, one word or phrase per
// line. Under the text it says, once typing pauses, how many entries there
// are and how many of them are empty, repeated or padded with blanks. Its
// button (also Ctrl+Enter) hands the entries on exactly as entered, empty
// ones included, and closes the window; Esc closes it without adding
// anything.
class AddWordsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AddWordsWindow(QWidget *parent = nullptr);

    // Shows the window centred over another one.
    void showOver(const QWidget *window);
    // The stop words as they stand, followed as they change, so that an
    // entry already listed counts as a repeat.
    void setStopWordList(QStringListModel *list);

signals:
    void wordsEntered(const QStringList &words);

private slots:
    void enterWords();
    void updateSummary();

private:
    static constexpr int summaryDelayMs = 200;

    void setUpSummary();
    void addShortcut(const QList<QKeySequence> &keys, const char *slot, QObject *receiver);

    EntryTextEdit *edtWords;
    QLabel *lblSummary;
    QPushButton *btnAddWords;
    QTimer *summaryTimer;
    QPointer<QStringListModel> stopWordList;
};
