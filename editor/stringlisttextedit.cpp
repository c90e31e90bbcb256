#include "stringlisttextedit.h"

#include "linefile.h"
#include "linenumberarea.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

StringListTextEdit::StringListTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    lineNumberArea = new LineNumberArea(this);

    auto *endButton = new QPushButton(QStringLiteral("\u2B87"), this);
    endButton->setFlat(true);
    setCornerWidget(endButton);
    connect(endButton, SIGNAL(clicked()), this, SLOT(scrollToEnd()));

    resetEditor();

    connect(this, SIGNAL(updateRequest(QRect,int)), this, SLOT(updateLineNumberArea(QRect,int)));
    connect(this, SIGNAL(textChanged()), this, SLOT(updateLineNumberAreaWidth()));
    connect(this, SIGNAL(cursorPositionChanged()), this, SLOT(updateCache()));
    connect(document(), SIGNAL(contentsChange(int,int,int)), this, SLOT(onTextEdited(int,int,int)));
}

const QStringList &StringListTextEdit::lines() const
{
    return lineList;
}

void StringListTextEdit::appendLine(const QString &line)
{
    lineList.append(line);
    if (nextLine == lineList.size() - 1)
        loadNextPage(1);
    emit textChanged();
}

// Many lines at once: where appending them one by one would have shown the
// end of the list, a page window at the end is shown instead, so the
// document never holds more than a window.
void StringListTextEdit::appendLines(const QStringList &lines)
{
    const bool windowAtEnd = nextLine == lineList.size();
    lineList += lines;
    if (windowAtEnd && !lines.isEmpty())
        scrollToEnd();
    emit textChanged();
}

void StringListTextEdit::clear()
{
    lineList.clear();
    resetEditor();
    emit textChanged();
}

void StringListTextEdit::setLines(const QStringList &lines)
{
    lineList = lines;
    resetEditor();
    emit textChanged();
}

// A failed load keeps the text the user had.
bool StringListTextEdit::loadFromFile(const QString &fileName)
{
    QStringList lines;
    LineFile::Decoding decoding;
    if (!LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &lines, &lastError, &decoding))
        return false;
    lastDecoding = decoding;
    setLines(lines);
    return true;
}

bool StringListTextEdit::saveToFile(const QString &fileName)
{
    return LineFile::write(fileName, lineList, LineFile::FinalLineFeedIsEmptyLine, &lastError);
}

QString StringListTextEdit::errorString() const
{
    return lastError;
}

LineFile::Decoding StringListTextEdit::loadedDecoding() const
{
    return lastDecoding;
}

void StringListTextEdit::resetEditor()
{
    editorUpdateInProgress = true;
    QPlainTextEdit::clear();
    nextLine = 0;
    previousLine = -1;
    loadNextPage(pagesPerReset);
    editorUpdateInProgress = false;
}

void StringListTextEdit::scrollToEnd()
{
    editorUpdateInProgress = true;
    nextLine = qMax(0, lineList.size() - pagesPerReset * linesPerPage);
    previousLine = nextLine - 1;
    QPlainTextEdit::clear();
    loadNextPage(pagesPerReset);
    editorUpdateInProgress = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void StringListTextEdit::setEditorUpdateInProgress(bool inProgress)
{
    editorUpdateInProgress = inProgress;
}

void StringListTextEdit::updateCache()
{
    if (editorUpdateInProgress)
        return;
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() >= bar->maximum() - scrollMargin && nextLine < lineList.size()) {
        loadNextPage(1);
        if (nextLine - previousLine >= windowLimit)
            unloadFirstPage(1);
    }
    if (previousLine >= 0 && bar->value() <= scrollMargin) {
        loadPreviousPage(1);
        if (nextLine - previousLine >= windowLimit)
            unloadLastPage(1);
    }
}

void StringListTextEdit::loadNextPage(int pageCount)
{
    editorUpdateInProgress = true;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    int count = 0;
    while (pageCount > 0 && nextLine < lineList.size() && count / linesPerPage < pageCount) {
        // Appending to an empty document adds no block, so the line after a
        // single empty loaded line needs a line feed of its own.
        const bool afterEmptyFirstLine = nextLine == previousLine + 2 && lineList.at(nextLine - 1).isEmpty();
        const QString &line = lineList.at(nextLine);
        appendPlainText(afterEmptyFirstLine ? QLatin1Char('\n') + line : line);
        ++nextLine;
        ++count;
    }
    if (count / linesPerPage >= 1)
        restoreView(cursorPosition, vertical, horizontal);
    editorUpdateInProgress = false;
}

void StringListTextEdit::loadPreviousPage(int pageCount)
{
    editorUpdateInProgress = true;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    int count = 0;
    int inserted = 0;
    QTextCursor cursor(document());
    while (pageCount > 0 && previousLine >= 0 && count / linesPerPage < pageCount) {
        const QString &line = lineList.at(previousLine);
        cursor.setPosition(0);
        cursor.insertText(line + QLatin1Char('\n'));
        inserted += line.size() + 1;
        --previousLine;
        ++count;
    }
    if (count / linesPerPage >= 1)
        restoreView(cursorPosition + inserted, vertical + count, horizontal);
    editorUpdateInProgress = false;
}

// Drops are refused unless at least one loaded line stays, so the window
// always describes exactly what the document holds.
void StringListTextEdit::unloadFirstPage(int pageCount)
{
    const int n = pageCount * linesPerPage;
    if (n <= 0 || n >= nextLine - previousLine - 1)
        return;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    editorUpdateInProgress = true;
    const int cut = lineColumnToPosition({previousLine + n + 1, 0});
    QTextCursor cursor(document());
    cursor.setPosition(cut, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    previousLine += n;
    restoreView(qMax(0, cursorPosition - cut), vertical - n, horizontal);
    editorUpdateInProgress = false;
}

void StringListTextEdit::unloadLastPage(int pageCount)
{
    const int n = pageCount * linesPerPage;
    if (n <= 0 || n >= nextLine - previousLine - 1)
        return;
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    editorUpdateInProgress = true;
    const int cut = lineColumnToPosition({nextLine - n, 0});
    QTextCursor cursor(document());
    cursor.setPosition(cut - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    nextLine -= n;
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    editorUpdateInProgress = false;
}

void StringListTextEdit::restoreView(int cursorPosition, int vertical, int horizontal)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursorPosition);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void StringListTextEdit::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    updateCache();
}

StringListTextEdit::LineColumn StringListTextEdit::positionToLineColumn(int position) const
{
    int start = 0;
    for (int line = previousLine + 1; line < nextLine; ++line) {
        const int length = lineList.at(line).size();
        if (position < start + length + 1)
            return {line, position - start};
        start += length + 1;
    }
    return {-1, -1};
}

int StringListTextEdit::lineColumnToPosition(const LineColumn &lineColumn) const
{
    const int line = lineColumn.first;
    const int column = lineColumn.second;
    if (line <= previousLine || line >= nextLine || column < 0 || column > lineList.at(line).size())
        return 0;
    int position = column;
    for (int i = previousLine + 1; i < line; ++i)
        position += lineList.at(i).size() + 1;
    return position;
}

void StringListTextEdit::onTextEdited(int position, int charsRemoved, int charsAdded)
{
    if (editorUpdateInProgress)
        return;
    if (lineList.isEmpty()) {
        lineList.append(QString());
        ++nextLine;
    }
    const LineColumn at = positionToLineColumn(position);
    if (at.first < 0)
        return;
    if (charsRemoved > 0)
        removeFromList(at.first, at.second, charsRemoved);
    insertIntoList(at.first, at.second, documentText(position, charsAdded).split(QLatin1Char('\n')));
    emit textChanged();
}

// A removal that runs past the last loaded line has reached the document's
// final paragraph end, which is no line break of the list: joining the first
// line below the window there would corrupt the list.
void StringListTextEdit::removeFromList(int line, int column, int count)
{
    while (count > 0) {
        QString &text = lineList[line];
        if (column + count <= text.size()) {
            text.remove(column, count);
            return;
        }
        count -= text.size() - column + 1;
        text.truncate(column);
        if (line + 1 >= nextLine)
            return;
        const QString following = lineList.takeAt(line + 1);
        lineList[line] += following;
        --nextLine;
    }
}

void StringListTextEdit::insertIntoList(int line, int column, const QStringList &parts)
{
    QString &text = lineList[line];
    text.insert(column, parts.first());
    if (parts.size() == 1)
        return;
    const int split = column + parts.first().size();
    const QString tail = text.mid(split);
    text.truncate(split);
    for (int i = 1; i < parts.size(); ++i) {
        lineList.insert(line + i, parts.at(i));
        ++nextLine;
    }
    lineList[line + parts.size() - 1] += tail;
}

// The text of the blocks covering the range, joined by line feeds. Read
// from the blocks themselves rather than toPlainText(), which would turn
// no-break spaces into spaces and split blocks at line separators.
QString StringListTextEdit::documentText(int position, int count) const
{
    QString text;
    QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return text;
    int offset = position - block.position();
    while (block.isValid() && text.size() < count) {
        text += block.text().midRef(offset);
        block = block.next();
        if (block.isValid())
            text += QLatin1Char('\n');
        offset = 0;
    }
    return text.left(count);
}

int StringListTextEdit::lineNumberAreaWidth() const
{
    int digits = 1;
    for (int n = qMax(1, lineList.size()); n >= 10; n /= 10)
        ++digits;
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 3;
}

// Runs on every change of the text, the highlighter's re-formatting
// included; setting equal margins would still lay the viewport out again.
void StringListTextEdit::updateLineNumberAreaWidth()
{
    const QMargins margins(lineNumberAreaWidth(), 0, 0, 0);
    if (viewportMargins() != margins)
        setViewportMargins(margins);
}

void StringListTextEdit::updateLineNumberArea(const QRect &rect, int dy)
{
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}

void StringListTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
}

void StringListTextEdit::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setPen(Qt::black);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, lineNumberArea->width(), lineHeight, Qt::AlignRight,
                             QString::number(number + previousLine + 2));
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

void StringListTextEdit::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    if (!word.isEmpty())
        emit wordClicked(word);
}
