#include "entrytextedit.h"

#include "separatormarkhighlighter.h"
#include "visiblecharacters.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

EntryTextEdit::EntryTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    new SeparatorMarkHighlighter(document()); // owned by the document
}

QStringList EntryTextEdit::entries() const
{
    return exactText(0, document()->characterCount() - 1).split(QLatin1Char('\n'));
}

// Read from the document's raw text, which keeps every character but ends
// each block with U+2029; a separator inside an entry is never there, as it
// stands as a mark. Only characters that look like marks are looked up.
QString EntryTextEdit::exactText(int from, int to) const
{
    QString text = document()->toRawText().mid(from, to - from);
    QTextCursor probe(document());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QChar::ParagraphSeparator) {
            text[i] = QLatin1Char('\n');
        } else if (VisibleCharacters::isSeparatorMark(text.at(i))) {
            probe.setPosition(from + i + 1);
            const QChar separator = SeparatorMarkHighlighter::separatorOf(probe.charFormat());
            if (!separator.isNull())
                text[i] = separator;
        }
    }
    return text;
}

// The document itself ends a block at LF, CR and CR LF.
void EntryTextEdit::insertExactText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!VisibleCharacters::isInnerSeparator(c))
            continue;
        cursor.insertText(text.mid(start, i - start), QTextCharFormat());
        cursor.insertText(QString(VisibleCharacters::separatorMark(c)), SeparatorMarkHighlighter::markFormat(c));
        start = i + 1;
    }
    cursor.insertText(text.mid(start), QTextCharFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void EntryTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertExactText(source->text());
}

QMimeData *EntryTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(exactText(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
