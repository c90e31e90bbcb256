#pragma once

#include <QSyntaxHighlighter>

// Colours every block whole, so a rehighlight re-formats the whole document.
class WholeBlockHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override;
};
