/*
 * Stores each separator mark's separator in its character format, and paints the marks through a
 * syntax highlighter so the stored format carries no colour. markFormat and separatorOf are
 * inverses: a format made for a separator gives that separator back, and any other format gives a
 * null character.
 */
#include "separatormarkhighlighter.h"

#include "visiblecharacters.h"

#include <QTextBlock>

#include <algorithm>

namespace {

// Numbers in Qt's user ranges, so no format Qt sets on its own carries them.
constexpr int markObjectType = QTextFormat::UserObject + 1;
constexpr int separatorProperty = QTextFormat::UserProperty + 1;

} // namespace

SeparatorMarkHighlighter::SeparatorMarkHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

QTextCharFormat SeparatorMarkHighlighter::markFormat(QChar separator)
{
    QTextCharFormat format;
    format.setObjectType(markObjectType);
    format.setProperty(separatorProperty, int(separator.unicode()));
    return format;
}

QChar SeparatorMarkHighlighter::separatorOf(const QTextCharFormat &format)
{
    return format.objectType() == markObjectType ? QChar(ushort(format.intProperty(separatorProperty))) : QChar();
}

// Coloured here rather than in the marks' own format, which text typed
// next to a mark would take on.
void SeparatorMarkHighlighter::highlightBlock(const QString &text)
{
    // A block without a mark character returns at once, so plain lines cost one scan.
    if (std::none_of(text.cbegin(), text.cend(), VisibleCharacters::isSeparatorMark))
        return;
    QTextCharFormat look;
    look.setForeground(QColor(Qt::darkBlue));
    look.setBackground(QColor(Qt::lightGray));
    const QTextBlock block = currentBlock();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragment positions count from the document's start; setFormat wants them relative to the
        // block.
        if (!separatorOf(fragment.charFormat()).isNull())
            setFormat(fragment.position() - block.position(), fragment.length(), look);
    }
}
