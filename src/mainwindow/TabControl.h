#pragma once

#include <QTabWidget>

// The main window's tab control: all tabs in one row across its full width,
// sharing the width out equally where every caption fits that way.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent = nullptr);
};
