#pragma once

#include <QTabWidget>

// The main window's tab control: all tabs in one row across its full width,
// sharing the width out equally where every caption fits that way.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent = nullptr);

    // Puts the focus on the current page's first control in tab order, or on the
    // tab bar when the page has none. A click on a tab and a tab's mnemonic do
    // this themselves; the arrow keys and Ctrl+Tab leave the focus where it is.
    void focusCurrentPage();
};
