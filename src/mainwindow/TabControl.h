#pragma once

#include <QTabWidget>

#include <array>

class QAction;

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

    // Ties each tab to its View menu entry: choosing the entry shows the tab and
    // its first control, and the entry of the tab last reached carries the mark.
    void setMenuEntries(const std::array<QAction *, 8> &entries);
    // Shows the tab, and the focus goes to its page.
    void showPage(int tab);
    // The mark on this one of the tabs' View menu entries alone.
    void checkMenuEntry(QAction *entry);

signals:
    // Said on arriving at a tab, by the admin or the program.
    void statusText(const QString &text);

private:
    void arriveAt(int tab);

    std::array<QAction *, 8> m_menuEntries{};
};
