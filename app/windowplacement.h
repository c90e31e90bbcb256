#pragma once

#include <QMargins>
#include <QObject>

class QSplitter;
class QWidget;

// The window's size, place and maximised state and the widths of its panes,
// kept across runs: taken back at once, stored when the window is closed.
// The window never opens larger than the free area of its screen.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    WindowPlacement(QWidget *window, QSplitter *panes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();
    void fitIntoScreen();
    QMargins likelyFrame() const;
    void store();

    QWidget *m_window;
    QSplitter *m_panes;
    // Fitted with the frame the window manager gave the window.
    bool m_framed = false;
};
