/*
 * Opens the editor's window of loaded lines to the tests and checks it: the loaded lines run from
 * just after previousLine to just before nextLine, one document block each. windowFault runs the
 * bounds checks first and compares blocks with lines only when those pass, so the block walk runs
 * only over a document whose block count matches the loaded count.
 */
#include "exposedtextedit.h"

#include <QTextBlock>

ExposedTextEdit::Window ExposedTextEdit::window() const
{
    return {lineWindow.previousLine(), lineWindow.nextLine()};
}

int ExposedTextEdit::topLine() const
{
    // previousLine is the list index just before the first loaded line, so with previousLine 99
    // and block 5 first in view the top line is 105.
    return lineWindow.previousLine() + 1 + firstVisibleBlock().blockNumber();
}

bool ExposedTextEdit::showsLastBlock() const
{
    const QRectF last = blockBoundingGeometry(document()->lastBlock()).translated(contentOffset());
    // Geometry is moved into viewport coordinates; true only when the whole last block fits
    // inside.
    return last.top() >= 0 && last.bottom() <= viewport()->height();
}

QString ExposedTextEdit::windowFault() const
{
    const QString fault = boundsFault();
    return fault.isEmpty() ? blocksFault() : fault;
}

QString ExposedTextEdit::boundsFault() const
{
    const int previousLine = lineWindow.previousLine();
    const int nextLine = lineWindow.nextLine();
    const int lineCount = lines().size();
    const int loaded = lineWindow.loadedCount();
    if (previousLine < -1 || loaded < 0 || nextLine > lineCount)
        return QStringLiteral("window (%1, %2) over a list of %3 lines").arg(previousLine).arg(nextLine).arg(lineCount);
    if ((loaded == 0) != (lineCount == 0))
        return QStringLiteral("%1 lines loaded of %2").arg(loaded).arg(lineCount);
    // An empty document still holds one block, hence at least 1.
    if (document()->blockCount() != qMax(1, loaded))
        return QStringLiteral("%1 blocks for %2 loaded lines").arg(document()->blockCount()).arg(loaded);
    if (loaded == 0 && !document()->isEmpty())
        return QStringLiteral("text in an empty window");
    return {};
}

QString ExposedTextEdit::blocksFault() const
{
    QTextBlock block = document()->firstBlock();
    for (int line = lineWindow.previousLine() + 1; line < lineWindow.nextLine(); ++line, block = block.next()) {
        if (block.text() != shownText(line))
            return QStringLiteral("block %1 holds \"%2\", line %3 is shown as \"%4\"")
                .arg(block.blockNumber()).arg(block.text().left(80)).arg(line).arg(shownText(line).left(80));
        // Each line start must map to its block's position and back again.
        if (lineColumnToPosition({line, 0}) != block.position()
            || positionToLineColumn(block.position()) != LineColumn(line, 0))
            return QStringLiteral("line %1 does not map to its position %2").arg(line).arg(block.position());
    }
    return {};
}
