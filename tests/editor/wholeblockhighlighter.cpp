/*
 * Formats each block red from its first character to its last.
 */
#include "wholeblockhighlighter.h"

void WholeBlockHighlighter::highlightBlock(const QString &text)
{
    setFormat(0, text.size(), Qt::red);
}
