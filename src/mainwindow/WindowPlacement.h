#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;
class UserSettings;

// Where a top-level window stands and the outer size it keeps. The stored
// position is the frame's corner in twips, read and written as such whatever the
// window shows; the size is fixed in twips in every state but minimized, and
// never squeezes the client below what its layout needs.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    WindowPlacement(QWidget *window, int outerWidth, int outerHeight);

    int outerHeight() const { return m_outerHeight; }
    // The window takes the new height at once.
    void setOuterHeight(int twips);
    void keepSize();

    // Puts the frame's corner where the settings say, or centres the window on
    // the screen. Call before the window is first shown.
    void restore(const UserSettings &settings);
    void store(UserSettings &settings) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSize frameExtra() const;
    // The client size that gives the fixed outer size (pixels).
    QSize fixedClientSize() const;
    void placeFrame();

    QWidget *m_window;
    int m_outerWidth;
    int m_outerHeight;
    bool m_applyingSize = false;
    // The stored frame corner, until the window has its frame.
    std::optional<QPoint> m_frameCorner;
};
