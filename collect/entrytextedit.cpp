#include "entrytextedit.h"

#include "separatormarkhighlighter.h"
#include "visiblecharacters.h"

#include <QMimeData>
#include <QTextBlock>

namespace {

QString exactPart(const QTextFragment &fragment, int from, int to)
{
    const int start = qMax(from, fragment.position());
    const int end = qMin(to, fragment.position() + fragment.length());
    if (start >= end)
        return QString();
    const QChar separator = SeparatorMarkHighlighter::separatorOf(fragment);
    return separator.isNull() ? fragment.text().mid(start - fragment.position(), end - start)
                              : QString(end - start, separator);
}

} // namespace

EntryTextEdit::EntryTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    new SeparatorMarkHighlighter(document());
}

QStringList EntryTextEdit::entries() const
{
    return exactText(0, document()->characterCount() - 1).split(QLatin1Char('\n'));
}

QString EntryTextEdit::exactText(int from, int to) const
{
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from)
            text += QLatin1Char('\n');
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            text += exactPart(it.fragment(), from, to);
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
