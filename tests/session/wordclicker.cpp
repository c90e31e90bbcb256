/*
 * Clicks a word in an editor: it finds the first block containing the word and sends a mouse click
 * to the viewport at the cursor rectangle one character into the match.
 */
#include "wordclicker.h"

#include "stringlisttextedit.h"

#include <QTextBlock>
#include <QtTest>

bool WordClicker::click(StringListTextEdit *editor, const QString &word)
{
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        const int column = block.text().indexOf(word);
        if (column < 0)
            continue;
        QTextCursor cursor(block);
        // The +1 puts the cursor after the word's first character, so the click lands inside the
        // word. In "a word", column 2 gives block position plus 3.
        cursor.setPosition(block.position() + column + 1);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, editor->cursorRect(cursor).center());
        return true;
    }
    return false;
}
