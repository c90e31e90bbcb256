#pragma once

#include <QWidget>

class StringListTextEdit;

// The gutter beside an editor; the editor decides its width and paints it.
class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(StringListTextEdit *editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StringListTextEdit *editor;
};
