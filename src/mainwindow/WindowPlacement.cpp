#include "mainwindow/WindowPlacement.h"

#include "mainwindow/UserSettings.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Wayland leaves the placing of windows to the compositor: a position can be
// neither read nor set there.
bool windowsArePlaced() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

WindowPlacement::WindowPlacement(QWidget *window, int outerWidth, int outerHeight)
    : QObject(window), m_window(window), m_outerWidth(outerWidth), m_outerHeight(outerHeight)
{
    window->installEventFilter(this);
}

void WindowPlacement::setOuterHeight(int twips)
{
    m_outerHeight = twips;
    barsChanged();
}

void WindowPlacement::barsChanged()
{
    const int before = m_minimumHeight;
    const int after = minimumClientSize().height();
    // Before the first showing the stored size stands as it is.
    if (m_window->isVisible() && before > 0)
        m_owedHeight += after - before;
    keepSize();
}

QSize WindowPlacement::frameExtra() const
{
    const QWindow *handle = m_window->windowHandle();
    if (!handle)
        return QSize(0, 0);
    const QMargins frame = handle->frameMargins();
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

QSize WindowPlacement::minimumClientSize() const
{
    // A main window's menu bar stands outside its own layout, but counts here.
    const QSize needed = m_window->layout() ? m_window->layout()->totalMinimumSize() : QSize(0, 0);
    const QSize extra = frameExtra();
    if (extra.width() <= 0 && extra.height() <= 0)
        return needed;
    return (twips::size(m_outerWidth, m_outerHeight) - extra).expandedTo(needed);
}

void WindowPlacement::keepSize()
{
    if (m_window->isMinimized() || m_applyingSize)
        return;
    const QSize least = minimumClientSize();
    QSize size = m_restoredSize.value_or(m_window->size());
    // Once shown, the window's own size is the one to keep.
    if (m_window->isVisible())
        m_restoredSize.reset();
    if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        size.rheight() += m_owedHeight;
    m_owedHeight = 0;
    m_minimumHeight = least.height();
    size = size.expandedTo(least);
    if (m_window->size() == size && m_window->minimumSize() == least)
        return;
    m_applyingSize = true;
    m_window->setMinimumSize(least);
    m_window->resize(size);
    m_applyingSize = false;
}

void WindowPlacement::restore(const UserSettings &settings)
{
    // The window system can only tell the frame of a window that exists.
    (void)m_window->winId();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A stored size no screen could show would only make a window no one can handle.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const std::optional<int> width = settings.windowWidth();
    const std::optional<int> height = settings.windowHeight();
    m_restoredSize = QSize(width ? twips::toPixels(*width) : 0, height ? twips::toPixels(*height) : 0).boundedTo(room);
    keepSize();
    if (!windowsArePlaced())
        return;
    // The defaults centre the window, at the size it opens at, on the full screen.
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    const QSize outer = m_window->size() + frameExtra();
    const int top = settings.windowTop().value_or(twips::fromPixels(screenSize.height() - outer.height()) / 2);
    const int left = settings.windowLeft().value_or(twips::fromPixels(screenSize.width() - outer.width()) / 2);
    // The frame's corner, as pos() gives it to store(). A frame the window does not
    // have yet counts as none: move() alone would place the client area there, and
    // the window would creep up by its title bar on every restart. The Show event
    // tells the window manager.
    const QPoint corner(twips::toPixels(left), twips::toPixels(top));
    m_window->move(corner);
    if (!m_window->isVisible())
        m_frameCorner = corner;
}

void WindowPlacement::store(UserSettings &settings) const
{
    // pos() is the frame's corner.
    if (windowsArePlaced())
        settings.setWindowPosition(twips::fromPixels(m_window->pos().y()), twips::fromPixels(m_window->pos().x()));
    // A maximized window comes back at the size it had before.
    const QSize size = m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)
                           ? m_window->normalGeometry().size()
                           : m_window->size();
    settings.setWindowSize(twips::fromPixels(size.width()), twips::fromPixels(size.height()));
}

void WindowPlacement::placeFrame()
{
    QWindow *handle = m_window->windowHandle();
    if (!m_frameCorner || !handle)
        return;
    // Last before the window maps, after every resize: a resize makes the
    // position the client area's again. The native window first takes the size
    // the widget took since it was made (the status bar's step), or showing it
    // would resize it, and that too would undo the frame's corner.
    handle->resize(m_window->size());
    handle->setFramePosition(*m_frameCorner);
    m_frameCorner.reset();
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // A window manager tells the frame only after it has framed the window,
        // shortly before it moves or activates it.
    case QEvent::Move:
    case QEvent::WindowActivate:
        keepSize();
        break;
    case QEvent::Show:
        keepSize();
        placeFrame();
        break;
    default:
        break;
    }
    return false;
}
