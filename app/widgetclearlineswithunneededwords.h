#pragma once

#include "duplicatelines.h"
#include "linefile.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class FileDialogs;
class KeywordSyntaxHighlighter;
class ListFiles;
class PaneHeading;
class ResultFreshness;
class StopWordEffects;
class WordFrequencyWindow;
class QModelIndex;
class QStringListModel;
class QUndoStack;
class SessionStore;
class StatusNote;
class StopWordMatching;
class StringListTextEdit;

namespace Ui {
class WidgetClearLinesWithUnneededWords;
}

// The program's single window: the source text, the stop words marked in
// it, and the lines of the source that hold none of them.
class WidgetClearLinesWithUnneededWords : public QWidget
{
    Q_OBJECT

public:
    static const QString defaultSessionDirectory;
    static const QString sourceTextFileName;
    static const QString stopWordsFileName;

    explicit WidgetClearLinesWithUnneededWords(QWidget *parent = nullptr);
    ~WidgetClearLinesWithUnneededWords() override;

    // What the load button does once a file is chosen; also the file given
    // on the command line.
    void loadSourceText(const QString &fileName);

public slots:
    void loadSession(const QString &directory = defaultSessionDirectory);
    void saveSession(const QString &directory = defaultSessionDirectory);

private slots:
    void loadSourceTextFromFile();
    void clearSourceText();
    void saveResultTextToFile();
    void copyResultTextToClipboard();
    void clearResultText();
    void onSourceTextWordClicked(const QString &word);
    void copyStopWordsToClipboard();
    void clearStopWords();
    void addStopWordListUsingWidget();
    void removeSelectedStopWord();
    void onStopWordInserted(const QModelIndex &parent, int first, int last);
    void onStopWordAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void processSourceText();
    void showWordFrequencies();
    void toggleStopWords(const QStringList &words);
    void onSourceTextChanged();
    void onStopWordsChanged();
    void onStopWordRowPicked();
    void onSessionWriteFailed();
    void loadStopWordsFromFile();
    void saveStopWordsToFile();
    void tidyStopWords(bool sortAlphabetically = false);
    void removeStopWordAndItsCaseVariants(const QString &word);
    void saveRemovedLines(const QStringList &lines);
    void showRemovedLines();
    void removeDuplicateLines(DuplicateLines::Order order = DuplicateLines::SameOrder);
    void switchWordForms(bool on);
    void onMatchingChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The result's heading figure: kept phrases of the source's, or with a
    // note on how they came about; none while no processed result is shown.
    struct ResultFigure
    {
        int kept = -1;
        int whole = 0;
        QString note;
    };

    void setUpHighlighter();
    void setUpKeyboard();
    void connectStopWordCounts();
    void setUpUndo();
    void openSession();
    bool askToTakeOverSession();
    bool isRegularSessionFile(const QString &fileName, const QString &title);
    void loadSourceTextFromSession(const QString &fileName);
    QStringList readStopWords(const QString &fileName);
    void takeSessionFile(const QString &fileName, const QStringList &lines, const LineFile::Decoding &decoding);
    void reportUnreadableSessionFile(const QString &fileName, const QString &title, const QString &reason);
    void addStopWords(const QStringList &words);
    bool copyToClipboard(const QStringList &lines);
    void showAddedStopWord(int row);
    void countSourceLines();
    void changeStopWords(const QStringList &words, const QString &actionText);
    void applyStopWords(const QStringList &words);
    void markStopWords(const QStringList &words);
    void changeSourceText(const QStringList &before, const QString &actionText, bool isLoad);
    void changeResult(const QStringList &before, const ResultFigure &figureBefore, const QString &actionText);
    void showResultFigure(const ResultFigure &figure);
    QList<int> stopWordRowsToRemove() const;
    void followSourceText();
    void followStopWords();
    void setUpDialogsPlacementAndNote();
    void setUpStopWordEffects();
    void setUpStopWordListTools();
    void setUpResultTools();
    // False when the user, asked about an out-of-date result, cancels.
    bool resultReadyFor(const QString &action);
    void setUpWordForms();
    void restoreWordForms();
    bool applyWordForms(bool on);
    void showWordFormsUnavailable();
    void rememberWordForms(bool on);
    void toggleWordForms(const QStringList &words, const QString &actionText);
    void followWordFormsInFrequencies();

    Ui::WidgetClearLinesWithUnneededWords *ui;
    QStringListModel *stopWordsModel;
    bool sessionLoaded;
    KeywordSyntaxHighlighter *highlighter;
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<StatusNote> statusNote;
    std::unique_ptr<PaneHeading> sourceHeading;
    std::unique_ptr<PaneHeading> stopWordsHeading;
    std::unique_ptr<PaneHeading> resultHeading;
    ResultFigure resultFigure;
    // The source as last counted, to tell a new text from a scrolled page.
    QStringList countedSourceLines;
    WordFrequencyWindow *wordFrequencyWindow = nullptr;
    // Windows of their own that help fill this one; they go when it closes.
    QList<QPointer<QWidget>> helperWindows;
    // Whether the current stop-word row was picked by the user rather than
    // made current to show an added word; only a picked row is removed.
    bool stopWordRowPicked = false;
    QUndoStack *undoStack;
    SessionStore *session;
    // The list as last applied: what an edit made in the table undoes to.
    QStringList stopWords;
    // Without a parent, so they go before the widgets they watch.
    std::unique_ptr<StopWordEffects> stopWordEffects;
    std::unique_ptr<ResultFreshness> resultFreshness;
    std::unique_ptr<ListFiles> listFiles;
    StopWordMatching *matching;
};
