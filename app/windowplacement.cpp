#include "windowplacement.h"

#include "usersettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

const QString geometryKey = QStringLiteral("window/geometry");
const QString panesKey = QStringLiteral("window/panes");

} // namespace

WindowPlacement::WindowPlacement(QWidget *window, QSplitter *panes)
    : QObject(window), m_window(window), m_panes(panes)
{
    restore();
    m_window->installEventFilter(this);
}

void WindowPlacement::restore()
{
    const UserSettings settings;
    m_window->restoreGeometry(settings.value(geometryKey).toByteArray());
    m_panes->restoreState(settings.value(panesKey).toByteArray());
}

// A smaller screen than the one the size was made for, or a larger scale
// factor, leaves less room than the form's size or the stored one. A window
// not placed before is left for the window manager to place.
void WindowPlacement::fitIntoScreen()
{
    const QWindow *handle = m_window->windowHandle();
    if (!handle || !handle->screen() || (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = handle->screen()->availableGeometry();
    const QMargins frame = handle->frameMargins();
    m_framed = !frame.isNull();
    QRect geometry = m_window->geometry();
    geometry.setSize(geometry.size().boundedTo(area.marginsRemoved(m_framed ? frame : likelyFrame()).size()));
    if (m_window->testAttribute(Qt::WA_Moved)) {
        const QRect room = area.marginsRemoved(frame);
        geometry.moveLeft(qBound(room.left(), geometry.left(), room.right() + 1 - geometry.width()));
        geometry.moveTop(qBound(room.top(), geometry.top(), room.bottom() + 1 - geometry.height()));
    }
    if (geometry.size() != m_window->size())
        m_window->resize(geometry.size());
    if (geometry.topLeft() != m_window->geometry().topLeft())
        m_window->setGeometry(geometry);
}

// Until the window manager has framed the window, its frame is unknown;
// room is kept for a title bar and a border. Only the size is fitted to
// it: the frame may be smaller.
QMargins WindowPlacement::likelyFrame() const
{
    const QStyle *style = m_window->style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_window);
    return QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_window), border, border);
}

// The frame comes with the first move or resize once shown, and the
// window is fitted to it once. Closing comes before the window goes, in
// every orderly end of the run.
bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        fitIntoScreen();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!m_framed && m_window->isVisible() && !m_window->windowHandle()->frameMargins().isNull())
            fitIntoScreen();
        break;
    case QEvent::Close:
        store();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::store()
{
    UserSettings settings;
    settings.setValue(geometryKey, m_window->saveGeometry());
    settings.setValue(panesKey, m_panes->saveState());
    settings.store();
}
