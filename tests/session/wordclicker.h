#pragma once

#include <QString>

class StringListTextEdit;

// A real mouse click on a word of an editor's text, as the user picks a
// stop word.
class WordClicker
{
public:
    // On the first occurrence of word in the loaded window; false when
    // there is none.
    static bool click(StringListTextEdit *editor, const QString &word);
};
