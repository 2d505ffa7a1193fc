#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;
class UserSettings;

// Where a top-level window stands and how large it is. The stored position is
// the frame's corner in twips, read and written as such whatever the window
// shows; the stored size is the client's, which needs no frame to be put back.
// The specified outer size in twips is the least the window takes in every
// state but minimized, and it never squeezes the client below what its layout
// needs.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    WindowPlacement(QWidget *window, int outerWidth, int outerHeight);

    int outerHeight() const { return m_outerHeight; }
    // The least outer height. Once shown, the window's height changes by as
    // much as its least height does: a window at its least size stays there,
    // a taller one keeps its extra height. While minimized, once restored.
    void setOuterHeight(int twips);
    // After a bar shows or hides: the height follows as for setOuterHeight.
    void barsChanged();
    void keepSize();

    // Puts the frame's corner where the settings say, or centres the window on
    // the screen, and gives it the stored size. Call before the window is first shown.
    void restore(const UserSettings &settings);
    void store(UserSettings &settings) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSize frameExtra() const;
    // The least client size that gives the specified outer size (pixels).
    QSize minimumClientSize() const;
    void placeFrame();

    QWidget *m_window;
    int m_outerWidth;
    int m_outerHeight;
    bool m_applyingSize = false;
    // The least client height the window was last given, and the change of
    // height owed to a bar shown or hidden while minimized.
    int m_minimumHeight = 0;
    int m_owedHeight = 0;
    // The size to open at, until the window is shown (none stored: the
    // least), so that the status bar's step before it changes nothing of it.
    std::optional<QSize> m_restoredSize = QSize(0, 0);
    // The stored frame corner, until the window has its frame.
    std::optional<QPoint> m_frameCorner;
};
