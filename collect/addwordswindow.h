#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The window that takes a pasted list of stop words, one word or phrase per
// line. Its button (also Ctrl+Enter) hands the lines on exactly as typed,
// empty ones included, and closes the window.
class AddWordsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AddWordsWindow(QWidget *parent = nullptr);

    // Shows the window centred over another one.
    void showOver(const QWidget *window);

signals:
    void wordsEntered(const QStringList &words);

private slots:
    void enterWords();

private:
    QPlainTextEdit *edtWords;
    QPushButton *btnAddWords;
};
