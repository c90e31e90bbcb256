#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class BackgroundRecount;
class QLabel;
class QLineEdit;
class QTableView;
class WordFrequencyFilterModel;
class WordFrequencyModel;

// The words of the source text, most frequent first, for picking stop words
// from a long list: a filter narrows the table as it is typed, Down and Up
// move between the filter and the table, a click on a heading sorts, and
// Space, Enter or a double click makes the selected words stop words, or,
// when all of them are already, takes them out of the list. Esc closes it.
// The window changes nothing itself; it asks for every toggle through
// wordsToggled.
class WordFrequencyWindow : public QWidget
{
    Q_OBJECT

public:
    // How the stop words match while they match in all word forms: the
    // entries that cover a word, and the lines the list keeps.
    struct WordForms
    {
        std::function<QStringList(const QString &word)> coveringEntries;
        std::function<QStringList(const QStringList &lines)> keptLines;
    };

    explicit WordFrequencyWindow(QWidget *parent = nullptr);

    // Empty functions for exact matching. A covered row shows its covering
    // entries, and toggling it asks for the word itself, which takes them out.
    void setWordForms(const WordForms &wordForms);

    // Shows the window beside another one and inside its screen's
    // available area; a window already open is only raised.
    void showBeside(const QWidget *window);

public slots:
    void setSourceLines(const QStringList &lines);
    void setStopWords(const QStringList &stopWords);

signals:
    // The exact texts to toggle, each as a click on it in the source would;
    // one request for one gesture.
    void wordsToggled(const QStringList &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void toggleSelectedWords();
    void toggleWord(int row);

private:
    void setUpFilter();
    void setUpTable();
    void fitRowHeight();
    void addEscapeKey();
    bool tableKeyPressed(int key);
    bool enterTable();
    QStringList wordsToToggle(int row) const;
    void emitToggles(const QStringList &words);
    void updateRemovedLines();
    void showRemovedLines(int removed, int total);

    QStringList sourceLines;
    QStringList stopWords;
    WordForms wordForms;
    WordFrequencyModel *frequencyModel;
    WordFrequencyFilterModel *filterModel;
    QLineEdit *edtWordFilter;
    QTableView *lstWordFrequencies;
    QLabel *lblRemovedLines;
    bool toggleInProgress = false;
    BackgroundRecount *removedLinesRecount = nullptr;
};
