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

// Separated from the cut text so the last shown word stays a word of its own.
const QString StringListTextEdit::shownLineMark = QStringLiteral(" \u2026");

namespace {

constexpr QChar endArrow(0x2B87);
constexpr QChar plainDownArrow(0x2193);

// The document would turn these into block or frame breaks.
QChar shownSubstitute(QChar character)
{
    switch (character.unicode()) {
    case '\n':
        return QChar(0x240A);
    case '\r':
        return QChar(0x240D);
    case 0x2029:
        return QChar(0x00B6);
    case 0xFDD0:
    case 0xFDD1:
        return QChar(QChar::ReplacementCharacter);
    default:
        return character;
    }
}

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
    return lineList;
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
    fillWindowFrom(0);
}

void StringListTextEdit::scrollToEnd()
{
    fillWindowFrom(qMax(0, lineList.size() - pagesPerReset * linesPerPage));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void StringListTextEdit::fillWindowFrom(int firstLine)
{
    editorUpdateInProgress = true;
    QPlainTextEdit::clear();
    nextLine = firstLine;
    previousLine = firstLine - 1;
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

// Pages go in with one insertion each, so the highlighter and the layout
// take them in one pass.
void StringListTextEdit::loadNextPage(int pageCount)
{
    editorUpdateInProgress = true;
    const int cursorPosition = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    const int count = pageLineCount(pageCount, lineList.size() - nextLine);
    if (count > 0) {
        // Appending to an empty document adds no block, so the line after a
        // single empty loaded line needs a line feed of its own.
        const bool afterEmptyFirstLine = nextLine == previousLine + 2 && lineList.at(nextLine - 1).isEmpty();
        const QString text = shownLines(nextLine, count);
        appendPlainText(afterEmptyFirstLine ? QLatin1Char('\n') + text : text);
        nextLine += count;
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
    const int count = pageLineCount(pageCount, previousLine + 1);
    if (count > 0) {
        const QString text = shownLines(previousLine + 1 - count, count) + QLatin1Char('\n');
        QTextCursor(document()).insertText(text);
        previousLine -= count;
        if (count >= linesPerPage)
            restoreView(cursorPosition + text.size(), vertical + count, horizontal);
    }
    endUpdate();
}

// Lines in pageCount pages, no more than there are.
int StringListTextEdit::pageLineCount(int pageCount, int available)
{
    return pageCount <= 0 ? 0 : int(qMin<qint64>(qint64(pageCount) * linesPerPage, available));
}

// The shown texts of count lines from firstLine on, joined by line feeds.
QString StringListTextEdit::shownLines(int firstLine, int count) const
{
    QStringList shown;
    for (int line = firstLine; line < firstLine + count; ++line)
        shown << shownText(line);
    return shown.join(QLatin1Char('\n'));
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
    endUpdate();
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
    int start = 0;
    for (int line = previousLine + 1; line < nextLine; ++line) {
        const int length = shownLength(line);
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
    if (line <= previousLine || line >= nextLine || column < 0 || column > shownLength(line))
        return 0;
    int position = column;
    for (int i = previousLine + 1; i < line; ++i)
        position += shownLength(i) + 1;
    return position;
}

QString StringListTextEdit::shownText(int line) const
{
    const QString &text = lineList.at(line);
    const int cut = shownCut(line);
    QString shown = cut < text.size() ? text.left(cut) + shownLineMark : text;
    for (QChar &character : shown)
        character = shownSubstitute(character);
    return shown;
}

int StringListTextEdit::shownLength(int line) const
{
    const int cut = shownCut(line);
    return cut < lineList.at(line).size() ? cut + shownLineMark.size() : cut;
}

// How many characters of the line are shown; a cut never splits a surrogate pair.
int StringListTextEdit::shownCut(int line) const
{
    const QString &text = lineList.at(line);
    if (text.size() <= shownLineLimit)
        return text.size();
    return text.at(shownLineLimit - 1).isHighSurrogate() ? shownLineLimit - 1 : shownLineLimit;
}

// A column inside the mark of a cut line stands for the line's end.
int StringListTextEdit::listColumn(int line, int shownColumn) const
{
    const int cut = shownCut(line);
    return shownColumn <= cut ? shownColumn : lineList.at(line).size();
}

// What the document shows from the given place on, as documentText reads it.
QString StringListTextEdit::shownRange(const LineColumn &from, int count) const
{
    QString text = shownText(from.first).mid(from.second);
    for (int line = from.first + 1; line < nextLine && text.size() < count; ++line)
        text += QLatin1Char('\n') + shownText(line);
    return text.left(count);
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
    const QString added = documentText(position, charsAdded);
    // A re-format puts back what was shown; taking it would cut long lines.
    if (charsRemoved == charsAdded && added == shownRange(at, charsAdded)) {
        emit textChanged();
        return;
    }
    if (charsRemoved > 0)
        removeFromList(at.first, at.second, charsRemoved);
    const QStringList parts = added.split(QLatin1Char('\n'));
    insertIntoList(at.first, at.second, parts);
    reshowLines(at.first, at.first + parts.size() - 1);
    emit textChanged();
}

// A removal that runs past the last loaded line has reached the document's
// final paragraph end, which is no line break of the list: joining the first
// line below the window there would corrupt the list.
void StringListTextEdit::removeFromList(int line, int column, int count)
{
    while (count > 0) {
        const int shown = shownLength(line);
        const int from = listColumn(line, column);
        QString &text = lineList[line];
        if (column + count <= shown) {
            text.remove(from, listColumn(line, column + count) - from);
            return;
        }
        count -= shown - column + 1;
        text.truncate(from);
        if (line + 1 >= nextLine)
            return;
        const QString following = lineList.takeAt(line + 1);
        lineList[line] += following;
        --nextLine;
    }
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
        const QTextBlock block = document()->findBlockByNumber(line - previousLine - 1);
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

void StringListTextEdit::insertIntoList(int line, int shownColumn, const QStringList &parts)
{
    const int column = listColumn(line, shownColumn);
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
    const QString word = pressedWord.selectedText();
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
// nor a character shown in place of another.
QTextCursor StringListTextEdit::wordAt(const QPoint &position) const
{
    QTextCursor cursor = cursorForPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    const LineColumn at = positionToLineColumn(cursor.selectionStart());
    const QString word = cursor.selectedText();
    if (at.first < 0 || lineList.at(at.first).midRef(at.second, word.size()) != word)
        return QTextCursor();
    return cursor;
}
int StringListTextEdit::firstVisibleLine() const
{
    return nextLine > previousLine + 1 ? previousLine + 1 + firstVisibleBlock().blockNumber() : 0;
}

// The document's bar counts whole lines in view as its page.
int StringListTextEdit::visibleLineCount() const
{
    return qMax(1, verticalScrollBar()->pageStep());
}

int StringListTextEdit::lastTopLine() const
{
    return qMax(0, lineList.size() - visibleLineCount());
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
    const int block = topLine - previousLine - 1;
    const QTextBlock target = document()->findBlockByNumber(block);
    if (block >= 0 && topLine < nextLine && target.firstLineNumber() <= verticalScrollBar()->maximum()) {
        setViewTop(block);
    } else {
        const LineColumn cursor = positionToLineColumn(textCursor().position());
        fillWindowFrom(qBound(0, topLine - linesPerPage, qMax(0, lineList.size() - pagesPerReset * linesPerPage)));
        const bool cursorKept = cursor.first > previousLine && cursor.first < nextLine;
        QTextCursor placed = textCursor();
        placed.setPosition(lineColumnToPosition(cursorKept ? cursor : LineColumn(topLine, 0)));
        // Not yet a scroll: the view is placed next.
        editorUpdateInProgress = true;
        setTextCursor(placed);
        editorUpdateInProgress = false;
        setViewTop(topLine - previousLine - 1);
    }
    updateListScrollBar();
}

void StringListTextEdit::setViewTop(int block)
{
    verticalScrollBar()->setValue(document()->findBlockByNumber(block).firstLineNumber());
}

void StringListTextEdit::showLine(int line)
{
    if (line >= 0 && line < lineList.size())
        moveTo({line, 0}, line);
}

void StringListTextEdit::goToLine()
{
    if (lineList.isEmpty())
        return;
    const int line = GoToLineDialog::ask(this, currentLineColumn().first, lineList.size());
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
    if (lineList.isEmpty())
        return false;
    const bool viewOnly = !cursorIsShown();
    const bool plainKey = modifiers == Qt::NoModifier;
    const int page = visibleLineCount();
    const int last = lineList.size() - 1;
    if (event->matches(QKeySequence::MoveToStartOfDocument) || (viewOnly && plainKey && event->key() == Qt::Key_Home))
        moveTo({0, 0}, 0);
    else if (event->matches(QKeySequence::MoveToEndOfDocument) || (viewOnly && plainKey && event->key() == Qt::Key_End))
        moveTo({last, shownLength(last)}, lastTopLine());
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
    const int line = qBound(0, from.first + lines, lineList.size() - 1);
    int top = qBound(0, firstVisibleLine() + scroll, lastTopLine());
    top = qBound(line - visibleLineCount() + 1, top, line);
    moveTo({line, qMin(from.second, shownLength(line))}, top);
}

void StringListTextEdit::moveTo(const LineColumn &at, int topLine)
{
    scrollToLine(topLine);
    if (at.first <= previousLine || at.first >= nextLine)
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
