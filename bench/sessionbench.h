#pragma once

#include <QString>

class BenchTable;
class QTextBlock;
class StringListTextEdit;

// What a stop-word click, and a clear of the source and its undo, cost the
// GUI thread in a window whose session follows the work: the list or text,
// the marking, the undo entry and handing the content to the session writer.
class SessionBench
{
public:
    // sessionDirectory holds the large source text and stop-word list; the
    // window's own session lives in the current directory.
    static void measure(const QString &sessionDirectory, BenchTable &table);
    // Press and release on the middle of the block's first word, as a mouse does.
    static void clickFirstWord(StringListTextEdit *editor, const QTextBlock &block);
};
