#pragma once

#include "linefile.h"
#include "linewindow.h"

#include <QPair>
#include <QPlainTextEdit>
#include <QStringList>

class LineNumberArea;
class QPushButton;
class QScrollBar;

// A plain-text editor over a list of lines. The document holds only a window
// of consecutive lines of the list (LineWindow keeps the list and the
// window's bookkeeping), moved page by page as the user scrolls, so a text
// of any length costs the widget a small document. Everything that needs the
// whole text reads lines(), never the document.
//
// The document's own vertical scroll bar is hidden and only places the view
// inside the window; the bar the user sees stands for the whole list, and
// the keys, the wheel and that bar move the view through the whole list,
// rebuilding the window around a line far from it.
//
// A line longer than shownLineLimit is shown cut, followed by LineWindow::shownLineMark;
// characters the document would take for a block or frame break are shown
// as substitutes. Document positions and columns count the shown text.
class StringListTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    using LineColumn = LineWindow::LineColumn;

    static constexpr int linesPerPage = LineWindow::linesPerPage;
    static constexpr int pagesPerReset = 3;
    static constexpr int scrollMargin = 25;
    static constexpr int windowLimit = 200;
    static constexpr int shownLineLimit = LineWindow::shownLineLimit;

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
    QString shownText(int line) const;

    QScrollBar *listScrollBar() const;
    int firstVisibleLine() const;
    void setEndButtonIcon(const QIcon &icon);

    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent *event);

public slots:
    void clear();
    // A failed load keeps the current text.
    bool loadFromFile(const QString &fileName);
    bool saveToFile(const QString &fileName);
    void goToLine();
    void showLine(int line);

signals:
    void wordClicked(const QString &word);
    // The selected text, chosen from the context menu to become a stop word.
    void stopWordChosen(const QString &text);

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

private slots:
    void onListScrollBarValueChanged(int value);
    void updateListScrollBar();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    LineWindow lineWindow;
    bool editorUpdateInProgress = false;
    LineNumberArea *lineNumberArea = nullptr;

private:
    void endUpdate();
    void fillWindowFrom(int firstLine);
    int visibleLineCount() const;
    int lastTopLine() const;
    void scrollToLine(int topLine);
    void setViewTop(int block);
    LineColumn currentLineColumn() const;
    bool cursorIsShown() const;
    bool navigateByKey(QKeyEvent *event);
    void moveBy(int lines, int scroll);
    void moveTo(const LineColumn &at, int topLine);
    void placeSideWidgets();
    void reshowLines(int firstLine, int lastLine);
    QString documentText(int position, int count) const;
    void restoreView(int cursorPosition, int vertical, int horizontal);
    QTextCursor wordAt(const QPoint &position) const;
    QRect wordArea(const QTextCursor &word) const;

    // The word a left press landed on; a release on the same word, with
    // nothing selected by dragging, makes it a click.
    QTextCursor pressedWord;

    QScrollBar *listBar = nullptr;
    QPushButton *endButton = nullptr;
    bool listBarUpdateInProgress = false;

    QString lastError;
    LineFile::Decoding lastDecoding;
};
