#include "mainwindow/TabControl.h"

#include <QAction>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// What the status bar says on arriving at each tab, in order.
const char *const ArrivalText[8] = {
    "Main Settings.",      "Quake 3 Arena Logs", "Qualifying Game Settings", "HTML Settings",
    "Kill Table Settings", "Template Lists",     "User Defined Variables",   "Ludomark's Rosterpilot",
};

// Eight captions share a narrow control: keep less room beside each than the
// desktop styles do, so that none of them is cut off.
class NarrowTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class OneRowTabBar : public QTabBar {
public:
    explicit OneRowTabBar(TabControl *control) : QTabBar(control), m_control(control)
    {
        auto *narrow = new NarrowTabStyle;
        narrow->setParent(this);
        setStyle(narrow);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        setExpanding(false);
        setDrawBase(true);
    }

protected:
    // The admin chose a page to work on: the focus goes to it.
    void mousePressEvent(QMouseEvent *event) override
    {
        QTabBar::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && tabAt(event->position().toPoint()) == currentIndex()
            && currentIndex() >= 0)
            m_control->focusCurrentPage();
    }

    bool event(QEvent *event) override
    {
        // A tab's mnemonic reaches the bar as a shortcut event, handled when it names a tab.
        const bool handled = QTabBar::event(event);
        if (event->type() == QEvent::Shortcut && handled)
            m_control->focusCurrentPage();
        return handled;
    }

    QSize tabSizeHint(int index) const override
    {
        QSize hint = QTabBar::tabSizeHint(index);
        const int tabs = count();
        const QWidget *control = parentWidget();
        if (tabs == 0 || !control)
            return hint;
        // A little short of the control's width, for the frame the style draws round it.
        const int available = control->width() - 4;
        const std::vector<int> &needed = neededWidths();
        const int equal = available / tabs;
        if (*std::max_element(needed.begin(), needed.end()) <= equal) {
            hint.setWidth(index == tabs - 1 ? available - equal * (tabs - 1) : equal);
            return hint;
        }
        // Otherwise each tab gets its caption and an equal part of what is left.
        const int total = std::accumulate(needed.begin(), needed.end(), 0);
        const int spare = std::max(0, available - total);
        int width = needed[index] + spare / tabs;
        if (index == tabs - 1)
            width += spare % tabs;
        hint.setWidth(width);
        return hint;
    }

private:
    TabControl *m_control;
    mutable QStringList m_captions;
    mutable QFont m_font;
    mutable std::vector<int> m_needed;

    // Every layout asks for each tab's size; measure the captions only when they change.
    const std::vector<int> &neededWidths() const
    {
        QStringList captions;
        for (int i = 0; i < count(); ++i)
            captions << tabText(i);
        if (captions != m_captions || font() != m_font || m_needed.size() != size_t(count())) {
            m_captions = captions;
            m_font = font();
            m_needed.assign(count(), 0);
            for (int i = 0; i < count(); ++i)
                m_needed[i] = captionWidth(i) + padding();
        }
        return m_needed;
    }

    // The style keeps this much of a tab free beside its caption.
    int padding() const { return style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this) + 4; }

    int captionWidth(int index) const
    {
        // A lone "&" marks the mnemonic and takes no room; "&&" shows one.
        const QString text = tabText(index);
        QString caption;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
                ++i;
            caption += text.at(i);
        }
        return fontMetrics().horizontalAdvance(caption);
    }
};

} // namespace

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new OneRowTabBar(this));
    // currentChanged fires for the admin's and the program's changes, never when the tab stays.
    connect(this, &QTabWidget::currentChanged, this, &TabControl::arriveAt);
}

void TabControl::setMenuEntries(const std::array<QAction *, 8> &entries)
{
    m_menuEntries = entries;
    for (int tab = 0; tab < 8; ++tab)
        connect(entries[tab], &QAction::triggered, this, [this, tab] { showPage(tab); });
}

void TabControl::arriveAt(int tab)
{
    if (tab < 0 || tab > 7)
        return;
    emit statusText(QString::fromUtf8(ArrivalText[tab]));
    checkMenuEntry(m_menuEntries[tab]);
}

void TabControl::showPage(int tab)
{
    setCurrentIndex(tab);
    focusCurrentPage();
    // Also when the tab stays: the entry's own click took its mark away.
    checkMenuEntry(m_menuEntries[tab]);
}

void TabControl::checkMenuEntry(QAction *entry)
{
    for (QAction *tabEntry : m_menuEntries)
        if (tabEntry)
            tabEntry->setChecked(false);
    if (entry)
        entry->setChecked(true);
}

void TabControl::focusCurrentPage()
{
    QWidget *page = currentWidget();
    if (!page)
        return;
    // The page's first control in the window's focus chain that Tab would stop at.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) && !w->focusProxy()) {
            // Not a tab-key reason: a text box would select its text, and the next key would replace it.
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    tabBar()->setFocus(Qt::OtherFocusReason);
}
