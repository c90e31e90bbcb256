#pragma once

#include <QWidget>

class KeywordSyntaxHighlighter;
class QModelIndex;
class QStringListModel;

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpHighlighter();
    void saveSourceText(const QString &fileName);
    void saveStopWords(const QString &fileName);
    QStringList readStopWords(const QString &fileName);
    bool loadSourceText(const QString &fileName);
    void addStopWords(const QStringList &words);

    Ui::WidgetClearLinesWithUnneededWords *ui;
    QStringListModel *stopWordsModel;
    bool sessionLoaded;
    KeywordSyntaxHighlighter *highlighter;
};
