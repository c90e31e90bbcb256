#pragma once

#include <QChar>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// The marks that stand in a text document for separators kept inside an
// entry (a document would break its block at them or take them for its
// own): how a mark is stored, which characters are marks, and their colour.
// A mark carries its separator in an object type of its own, which the
// document drops from text typed next to it, so typed text never turns into
// marks.
class SeparatorMarkHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit SeparatorMarkHighlighter(QTextDocument *document);

    static QTextCharFormat markFormat(QChar separator);
    // The separator that a character of this format stands for, or a null
    // character when it is text.
    static QChar separatorOf(const QTextCharFormat &format);

protected:
    void highlightBlock(const QString &text) override;
};
