#pragma once

class QWidget;

// The main window's colour dialog: one object whose colour carries over from one
// use to the next, black before the first use.
class ColorDialogControl {
public:
    int color() const { return m_color; }
    void setColor(int colorNumber) { m_color = colorNumber & 0xFFFFFF; }

    // Shows the dialog on the current colour. On confirm the chosen colour becomes
    // the current one and true is returned; a cancel returns false.
    bool show(QWidget *parent);

private:
    int m_color = 0;
};
