#include "stringlisttextedit.h"

#include "gotolinedialog.h"
#include "linefile.h"
#include "linenumberarea.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

constexpr QChar endArrow(0x2B87);
constexpr QChar plainDownArrow(0x2193);

} // namespace

StringListTextEdit::StringListTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    lineNumberArea = new LineNumberArea(this);

    listBar = new QScrollBar(Qt::Vertical, this);
    listBar->setSingleStep(1);
    endButton = new QPushButton(this);
    endButton->setFlat(true);
    endButton->setFocusPolicy(Qt::NoFocus);
    endButton->setToolTip(QCoreApplication::translate("WidgetClearLinesWithUnneededWords",
                                                      "В конец текста (Ctrl+End)"));
    endButton->setAccessibleName(QCoreApplication::translate("WidgetClearLinesWithUnneededWords", "В конец текста"));
    setEndButtonIcon(QIcon());
    connect(endButton, SIGNAL(clicked()), this, SLOT(scrollToEnd()));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    resetEditor();

    connect(this, SIGNAL(updateRequest(QRect,int)), this, SLOT(updateLineNumberArea(QRect,int)));
    connect(this, SIGNAL(textChanged()), this, SLOT(updateLineNumberAreaWidth()));
    connect(this, SIGNAL(textChanged()), this, SLOT(updateListScrollBar()));
    connect(listBar, SIGNAL(valueChanged(int)), this, SLOT(onListScrollBarValueChanged(int)));
    connect(this, SIGNAL(cursorPositionChanged()), this, SLOT(updateCache()));
    connect(document(), SIGNAL(contentsChange(int,int,int)), this, SLOT(onTextEdited(int,int,int)));
}

const QStringList &StringListTextEdit::lines() const
{
    return lineWindow.lines();
}

QScrollBar *StringListTextEdit::listScrollBar() const
{
    return listBar;
}

// Drawn icons look alike on every machine; without one, the arrow glyph
// where the font has it, else an arrow every font has.
void StringListTextEdit::setEndButtonIcon(const QIcon &icon)
{
    endButton->setIcon(icon);
    if (!icon.isNull())
        endButton->setText(QString());
    else
        endButton->setText(endButton->fontMetrics().inFont(endArrow) ? QString(endArrow) : QString(plainDownArrow));
}

void StringListTextEdit::appendLine(const QString &line)
{
    lineWindow.append(line);
    if (lineWindow.nextLine() == lineWindow.lines().size() - 1)
        loadNextPage(1);
    emit textChanged();
}

// Many lines at once: where appending them one by one would have shown the
// end of the list, a page window at the end is shown instead, so the
// document never holds more than a window.
void StringListTextEdit::appendLines(const QStringList &lines)
{
    const bool windowAtEnd = lineWindow.nextLine() == lineWindow.lines().size();
    lineWindow.append(lines);
    if (windowAtEnd && !lines.isEmpty())
        scrollToEnd();
    emit textChanged();
}

void StringListTextEdit::clear()
{
    lineWindow.setLines({});
    resetEditor();
    emit textChanged();
}

void StringListTextEdit::setLines(const QStringList &lines)
{
    lineWindow.setLines(lines);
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
    return LineFile::write(fileName, lineWindow.lines(), LineFile::FinalLineFeedIsEmptyLine, &lastError);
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
    fillWindowFrom(0);
}

void StringListTextEdit::scrollToEnd()
{
    fillWindowFrom(qMax(0, lineWindow.lines().size() - pagesPerReset * linesPerPage));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void StringListTextEdit::fillWindowFrom(int firstLine)
{
    editorUpdateInProgress = true;
    QPlainTextEdit::clear();
    lineWindow.restartAt(firstLine);
    loadNextPage(pagesPerReset);
    endUpdate();
}

// Every rewrite of the document ends here, so the whole-list bar always
// shows the window's place in the list.
void StringListTextEdit::endUpdate()
{
    editorUpdateInProgress = false;
    updateListScrollBar();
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
    if (bar->value() >= bar->maximum() - scrollMargin && lineWindow.countBelow(1) > 0) {
        loadNextPage(1);
        if (lineWindow.loadedCount() + 1 >= windowLimit)
            unloadFirstPage(1);
    }
    if (lineWindow.countAbove(1) > 0 && bar->value() <= scrollMargin) {
        loadPreviousPage(1);
        if (lineWindow.loadedCount() + 1 >= windowLimit)
            unloadLastPage(1);
    }
}

// Pages go in with one insertion each, so the highlighter and the layout
// take them in one pass.
void StringListTextEdit::loadNextPage(int pageCount)
{
    editorUpdateInProgress = true;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    const int count = lineWindow.countBelow(pageCount);
    if (count > 0) {
        const int next = lineWindow.nextLine();
        // Appending to an empty document adds no block, so the line after a
        // single empty loaded line needs a line feed of its own.
        const bool afterEmptyFirstLine = lineWindow.loadedCount() == 1 && lineWindow.lines().at(next - 1).isEmpty();
        const QString text = lineWindow.shownLines(next, count);
        appendPlainText(afterEmptyFirstLine ? QLatin1Char('\n') + text : text);
        lineWindow.loadBelow(count);
    }
    if (count >= linesPerPage)
        restoreView(cursorPosition, vertical, horizontal);
    endUpdate();
}

void StringListTextEdit::loadPreviousPage(int pageCount)
{
    editorUpdateInProgress = true;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    const int count = lineWindow.countAbove(pageCount);
    if (count > 0) {
        const QString text = lineWindow.shownLines(lineWindow.previousLine() + 1 - count, count) + QLatin1Char('\n');
        QTextCursor(document()).insertText(text);
        lineWindow.loadAbove(count);
        if (count >= linesPerPage)
            restoreView(cursorPosition + text.size(), vertical + count, horizontal);
    }
    endUpdate();
}

// Drops are refused unless at least one loaded line stays, so the window
// always describes exactly what the document holds.
void StringListTextEdit::unloadFirstPage(int pageCount)
{
    const int n = pageCount * linesPerPage;
    if (n <= 0 || n >= lineWindow.loadedCount())
        return;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    editorUpdateInProgress = true;
    const int cut = lineColumnToPosition({lineWindow.previousLine() + n + 1, 0});
    QTextCursor cursor(document());
    cursor.setPosition(cut, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    lineWindow.dropTop(n);
    restoreView(qMax(0, cursorPosition - cut), vertical - n, horizontal);
    endUpdate();
}

void StringListTextEdit::unloadLastPage(int pageCount)
{
    const int n = pageCount * linesPerPage;
    if (n <= 0 || n >= lineWindow.loadedCount())
        return;
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    editorUpdateInProgress = true;
    const int cut = lineColumnToPosition({lineWindow.nextLine() - n, 0});
    QTextCursor cursor(document());
    cursor.setPosition(cut - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    lineWindow.dropBottom(n);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    endUpdate();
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
    if (!editorUpdateInProgress)
        updateListScrollBar();
}

StringListTextEdit::LineColumn StringListTextEdit::positionToLineColumn(int position) const
{
    return lineWindow.positionToLineColumn(position);
}

int StringListTextEdit::lineColumnToPosition(const LineColumn &lineColumn) const
{
    return lineWindow.lineColumnToPosition(lineColumn);
}

QString StringListTextEdit::shownText(int line) const
{
    return lineWindow.shownText(line);
}

void StringListTextEdit::onTextEdited(int position, int charsRemoved, int charsAdded)
{
    if (editorUpdateInProgress)
        return;
    lineWindow.ensureOneLine();
    const LineColumn at = positionToLineColumn(position);
    if (at.first < 0)
        return;
    const QString added = documentText(position, charsAdded);
    // A re-format puts back what was shown; taking it would cut long lines.
    if (charsRemoved == charsAdded && added == lineWindow.shownRange(at, charsAdded)) {
        emit textChanged();
        return;
    }
    if (charsRemoved > 0)
        lineWindow.removeShown(at.first, at.second, charsRemoved);
    const QStringList parts = added.split(QLatin1Char('\n'));
    lineWindow.insertShown(at.first, at.second, parts);
    reshowLines(at.first, at.first + parts.size() - 1);
    emit textChanged();
}

// An edit of a cut line or of a substitute leaves a block that no longer
// shows its line as the rule says; it is shown again, so positions and
// columns keep counting the shown text.
void StringListTextEdit::reshowLines(int firstLine, int lastLine)
{
    const int cursorPosition = textCursor().position();
    bool reshown = false;
    editorUpdateInProgress = true;
    for (int line = firstLine; line <= lastLine; ++line) {
        const QTextBlock block = document()->findBlockByNumber(line - lineWindow.previousLine() - 1);
        const QString shown = shownText(line);
        if (block.text() == shown)
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(shown);
        reshown = true;
    }
    if (reshown) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(qMin(cursorPosition, document()->characterCount() - 1));
        setTextCursor(cursor);
    }
    editorUpdateInProgress = false;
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
    for (int n = qMax(1, lineWindow.lines().size()); n >= 10; n /= 10)
        ++digits;
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 3;
}

// Runs on every change of the text, the highlighter's re-formatting
// included; setting equal margins would still lay the viewport out again.
void StringListTextEdit::updateLineNumberAreaWidth()
{
    const QMargins margins(lineNumberAreaWidth(), 0, listBar->sizeHint().width(), 0);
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
    placeSideWidgets();
    updateListScrollBar();
}

// The whole-list bar and the end button share the right margin of the viewport.
void StringListTextEdit::placeSideWidgets()
{
    const QRect view = viewport()->geometry();
    const int width = listBar->sizeHint().width();
    const int buttonHeight = qMin(width, view.height() / 2);
    listBar->setGeometry(view.right() + 1, view.top(), width, view.height() - buttonHeight);
    endButton->setGeometry(view.right() + 1, view.bottom() + 1 - buttonHeight, width, buttonHeight);
    endButton->setIconSize(QSize(width, buttonHeight) - QSize(2, 2));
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
                             QString::number(number + lineWindow.previousLine() + 2));
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

void StringListTextEdit::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    pressedWord = event->button() == Qt::LeftButton ? wordAt(event->pos()) : QTextCursor();
}

void StringListTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || pressedWord.isNull())
        return;
    const QTextCursor released = wordAt(event->pos());
    const bool sameWord = released.selectionStart() == pressedWord.selectionStart()
        && released.selectionEnd() == pressedWord.selectionEnd();
    const LineColumn at = positionToLineColumn(pressedWord.selectionStart());
    const QString word = lineWindow.listWord(at.first, at.second, pressedWord.selectedText().size());
    pressedWord = QTextCursor();
    if (sameWord && !textCursor().hasSelection() && !word.isEmpty())
        emit wordClicked(word);
}

// The first click of the two has toggled the word already.
void StringListTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    pressedWord = QTextCursor();
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void StringListTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    const QString selected = textCursor().selectedText();
    QAction *addStopWord = menu->addAction(tr("Добавить в минус-слова"));
    // A phrase is one stop word; a selection across lines is no phrase.
    addStopWord->setEnabled(!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator));
    connect(addStopWord, &QAction::triggered, this, [this, selected] { emit stopWordChosen(selected); },
            Qt::DirectConnection);
    menu->exec(event->globalPos());
    delete menu;
}

// Only text the line really holds is picked: not the mark of a cut line,
// nor a character shown in place of another, nor the nearest word of a
// click beside the text.
QTextCursor StringListTextEdit::wordAt(const QPoint &position) const
{
    QTextCursor cursor = cursorForPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    const LineColumn at = positionToLineColumn(cursor.selectionStart());
    const QString word = cursor.selectedText();
    if (at.first < 0 || lineWindow.lines().at(at.first).midRef(at.second, word.size()) != word
        || !wordArea(cursor).contains(position))
        return QTextCursor();
    return cursor;
}

// Where the selected word is drawn in the viewport.
QRect StringListTextEdit::wordArea(const QTextCursor &word) const
{
    QTextCursor start(word);
    start.setPosition(word.selectionStart());
    QTextCursor end(word);
    end.setPosition(word.selectionEnd());
    const QRect first = cursorRect(start);
    const QRect last = cursorRect(end);
    return QRect(QPoint(first.left(), first.top()), QPoint(last.right(), last.bottom()));
}
int StringListTextEdit::firstVisibleLine() const
{
    return lineWindow.loadedCount() > 0 ? lineWindow.previousLine() + 1 + firstVisibleBlock().blockNumber() : 0;
}

// The document's bar counts whole lines in view as its page.
int StringListTextEdit::visibleLineCount() const
{
    return qMax(1, verticalScrollBar()->pageStep());
}

int StringListTextEdit::lastTopLine() const
{
    return qMax(0, lineWindow.lines().size() - visibleLineCount());
}

void StringListTextEdit::updateListScrollBar()
{
    listBarUpdateInProgress = true;
    listBar->setRange(0, lastTopLine());
    listBar->setPageStep(visibleLineCount());
    listBar->setValue(firstVisibleLine());
    listBarUpdateInProgress = false;
}

void StringListTextEdit::onListScrollBarValueChanged(int value)
{
    if (!listBarUpdateInProgress)
        scrollToLine(value);
}

// Inside the window the document's bar moves the view and the scroll trigger
// loads and drops pages as for any scroll; a line the window cannot show at
// the top gets a window built around it.
void StringListTextEdit::scrollToLine(int topLine)
{
    topLine = qBound(0, topLine, lastTopLine());
    const int block = topLine - lineWindow.previousLine() - 1;
    const QTextBlock target = document()->findBlockByNumber(block);
    if (block >= 0 && topLine < lineWindow.nextLine() && target.firstLineNumber() <= verticalScrollBar()->maximum()) {
        setViewTop(block);
    } else {
        const LineColumn cursor = positionToLineColumn(textCursor().position());
        fillWindowFrom(qBound(0, topLine - linesPerPage, qMax(0, lineWindow.lines().size() - pagesPerReset * linesPerPage)));
        const bool cursorKept = lineWindow.isLoaded(cursor.first);
        QTextCursor placed = textCursor();
        placed.setPosition(lineColumnToPosition(cursorKept ? cursor : LineColumn(topLine, 0)));
        // Not yet a scroll: the view is placed next.
        editorUpdateInProgress = true;
        setTextCursor(placed);
        editorUpdateInProgress = false;
        setViewTop(topLine - lineWindow.previousLine() - 1);
    }
    updateListScrollBar();
}

void StringListTextEdit::setViewTop(int block)
{
    verticalScrollBar()->setValue(document()->findBlockByNumber(block).firstLineNumber());
}

void StringListTextEdit::showLine(int line)
{
    if (line >= 0 && line < lineWindow.lines().size())
        moveTo({line, 0}, line);
}

void StringListTextEdit::goToLine()
{
    if (lineWindow.lines().isEmpty())
        return;
    const int line = GoToLineDialog::ask(this, currentLineColumn().first, lineWindow.lines().size());
    if (line >= 0)
        showLine(line);
}

bool StringListTextEdit::cursorIsShown() const
{
    return textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard);
}

// Where the keys start from: the cursor, or where no cursor is shown and it
// has left the view, the top line in view.
StringListTextEdit::LineColumn StringListTextEdit::currentLineColumn() const
{
    const LineColumn cursor = positionToLineColumn(textCursor().position());
    const int top = firstVisibleLine();
    if (cursor.first < 0 || (!cursorIsShown() && (cursor.first < top || cursor.first >= top + visibleLineCount())))
        return {top, 0};
    return cursor;
}

void StringListTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (navigateByKey(event))
        event->accept();
    else
        QPlainTextEdit::keyPressEvent(event);
}

// Moves of the cursor that a window edge would stop are made over the whole
// list. Without a shown cursor the lines keys scroll and Space pages, as the
// toolkit does for read-only text; Home and End then reach the list's ends.
bool StringListTextEdit::navigateByKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_G && modifiers == Qt::ControlModifier) {
        goToLine();
        return true;
    }
    if (lineWindow.lines().isEmpty())
        return false;
    const bool viewOnly = !cursorIsShown();
    const bool plainKey = modifiers == Qt::NoModifier;
    const int page = visibleLineCount();
    const int last = lineWindow.lines().size() - 1;
    if (event->matches(QKeySequence::MoveToStartOfDocument) || (viewOnly && plainKey && event->key() == Qt::Key_Home))
        moveTo({0, 0}, 0);
    else if (event->matches(QKeySequence::MoveToEndOfDocument) || (viewOnly && plainKey && event->key() == Qt::Key_End))
        moveTo({last, lineWindow.shownLength(last)}, lastTopLine());
    else if (event->matches(QKeySequence::MoveToNextLine))
        moveBy(1, viewOnly ? 1 : 0);
    else if (event->matches(QKeySequence::MoveToPreviousLine))
        moveBy(-1, viewOnly ? -1 : 0);
    else if (event->matches(QKeySequence::MoveToNextPage) || (viewOnly && plainKey && event->key() == Qt::Key_Space))
        moveBy(page, page);
    else if (event->matches(QKeySequence::MoveToPreviousPage)
             || (viewOnly && modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Space))
        moveBy(-page, -page);
    else
        return false;
    return true;
}

// The cursor moves by lines and the view by scroll, then as little more as
// keeps the cursor in view.
void StringListTextEdit::moveBy(int lines, int scroll)
{
    const LineColumn from = currentLineColumn();
    const int line = qBound(0, from.first + lines, lineWindow.lines().size() - 1);
    int top = qBound(0, firstVisibleLine() + scroll, lastTopLine());
    top = qBound(line - visibleLineCount() + 1, top, line);
    moveTo({line, qMin(from.second, lineWindow.shownLength(line))}, top);
}

void StringListTextEdit::moveTo(const LineColumn &at, int topLine)
{
    scrollToLine(topLine);
    if (!lineWindow.isLoaded(at.first))
        return;
    QTextCursor cursor = textCursor();
    cursor.setPosition(lineColumnToPosition(at));
    setTextCursor(cursor);
    updateListScrollBar();
}

// The wheel scrolls the whole list, so no window edge can stop it.
void StringListTextEdit::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() == Qt::NoModifier && qAbs(delta.y()) > qAbs(delta.x()))
        QCoreApplication::sendEvent(listBar, event);
    else
        QPlainTextEdit::wheelEvent(event);
}
