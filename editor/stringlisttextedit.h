#pragma once

#include "linefile.h"

#include <QPair>
#include <QPlainTextEdit>
#include <QStringList>

class LineNumberArea;

// A plain-text editor over a list of lines. The document holds only a window
// of consecutive lines of the list, moved page by page as the user scrolls,
// so a text of any length costs the widget a small document. Everything that
// needs the whole text reads lines(), never the document.
class StringListTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    using LineColumn = QPair<int, int>;

    static constexpr int linesPerPage = 50;
    static constexpr int pagesPerReset = 3;
    static constexpr int scrollMargin = 25;
    static constexpr int windowLimit = 200;

    explicit StringListTextEdit(QWidget *parent = nullptr);

    const QStringList &lines() const;
    void appendLine(const QString &line);
    void appendLines(const QStringList &lines);
    // Replaces the whole list and shows its start.
    void setLines(const QStringList &lines);

    // The reason the last load or save failed.
    QString errorString() const;
    // How the bytes of the last file loaded became text.
    LineFile::Decoding loadedDecoding() const;

    LineColumn positionToLineColumn(int position) const;
    int lineColumnToPosition(const LineColumn &lineColumn) const;

    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent *event);

public slots:
    void clear();
    bool loadFromFile(const QString &fileName);
    bool saveToFile(const QString &fileName);

signals:
    void wordClicked(const QString &word);

protected slots:
    virtual void resetEditor();
    void scrollToEnd();
    void setEditorUpdateInProgress(bool inProgress);
    void updateCache();
    void loadNextPage(int pageCount = 1);
    void loadPreviousPage(int pageCount = 1);
    void unloadFirstPage(int pageCount = 1);
    void unloadLastPage(int pageCount = 1);
    void onTextEdited(int position, int charsRemoved, int charsAdded);
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    QStringList lineList;
    int nextLine = 0;
    int previousLine = -1;
    bool editorUpdateInProgress = false;
    LineNumberArea *lineNumberArea = nullptr;

private:
    void removeFromList(int line, int column, int count);
    void insertIntoList(int line, int column, const QStringList &parts);
    QString documentText(int position, int count) const;
    void restoreView(int cursorPosition, int vertical, int horizontal);

    QString lastError;
    LineFile::Decoding lastDecoding;
};
