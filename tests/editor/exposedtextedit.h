#pragma once

#include "stringlisttextedit.h"

// Checks the window invariant; used after every operation.
#define VERIFY_WINDOW(edit) \
    do { \
        const QString fault = (edit).windowFault(); \
        QVERIFY2(fault.isEmpty(), qPrintable(fault)); \
    } while (false)

// The editor with its window bookkeeping and page slots open to the tests.
class ExposedTextEdit : public StringListTextEdit
{
public:
    // (previousLine, nextLine)
    using Window = QPair<int, int>;

    using StringListTextEdit::StringListTextEdit;

    using StringListTextEdit::editorUpdateInProgress;
    using StringListTextEdit::lineNumberArea;
    using StringListTextEdit::lineWindow;

    using StringListTextEdit::loadNextPage;
    using StringListTextEdit::loadPreviousPage;
    using StringListTextEdit::onTextEdited;
    using StringListTextEdit::resetEditor;
    using StringListTextEdit::scrollToEnd;
    using StringListTextEdit::setEditorUpdateInProgress;
    using StringListTextEdit::unloadFirstPage;
    using StringListTextEdit::unloadLastPage;

    using StringListTextEdit::blockBoundingGeometry;
    using StringListTextEdit::contentOffset;
    using StringListTextEdit::firstVisibleBlock;
    using StringListTextEdit::viewportMargins;

    Window window() const;
    // List index of the first line in view.
    int topLine() const;
    bool showsLastBlock() const;

    // Empty while the document holds exactly the loaded lines; otherwise
    // the first mismatch.
    QString windowFault() const;

private:
    QString boundsFault() const;
    QString blocksFault() const;
};
