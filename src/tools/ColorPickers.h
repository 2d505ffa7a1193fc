#pragma once

#include <QObject>

class frmMain;

// The colour buttons and the colour preview.
class ColorPickers : public QObject {
    Q_OBJECT
public:
    explicit ColorPickers(frmMain *window);

private:
    frmMain *m_window;
};
