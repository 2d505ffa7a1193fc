#include "mainwindow/AnchoredLayout.h"

#include <QWidget>

#include <cmath>

AnchoredLayout::AnchoredLayout(QWidget *container, QWidget *sizeOf, QSize specified)
    : QLayout(container),
      m_sizeOf(sizeOf),
      m_specified(specified),
      m_minimum(container == sizeOf ? specified : QSize(0, 0))
{
    setContentsMargins(0, 0, 0, 0);
}

AnchoredLayout::~AnchoredLayout()
{
    for (const Item &item : m_items)
        delete item.item;
}

void AnchoredLayout::follow(QWidget *control, const Follow &how)
{
    addChildWidget(control);
    m_items.push_back({new QWidgetItem(control), control->geometry(), how});
    invalidate();
}

void AnchoredLayout::addItem(QLayoutItem *item) { m_items.push_back({item, item->geometry(), Follow{}}); }

QLayoutItem *AnchoredLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)].item : nullptr;
}

QLayoutItem *AnchoredLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_items[std::size_t(index)].item;
    m_items.erase(m_items.begin() + index);
    return item;
}

void AnchoredLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Measured on the whole container, not the rectangle a frame's caption
    // leaves: the specified places count from the container's corner. Below
    // the specified size nothing moves.
    const QSize growth = (m_sizeOf->size() - m_specified).expandedTo(QSize(0, 0));
    const auto share = [](double part, int whole) { return int(std::lround(part * whole)); };
    for (const Item &item : m_items) {
        const Follow &how = item.how;
        const QRect &at = item.place;
        // Both edges rounded from the container's growth: neighbours sharing it meet as specified.
        const int left = at.left() + share(how.moveAcross, growth.width());
        const int right = at.left() + at.width() + share(how.moveAcross + how.widen, growth.width());
        const int top = at.top() + share(how.moveDown, growth.height());
        const int bottom = at.top() + at.height() + share(how.moveDown + how.grow, growth.height());
        // Set on the widget itself: a layout item would bend the size to the widget's size hint.
        if (QWidget *widget = item.item->widget())
            widget->setGeometry(QRect(left, top, right - left, bottom - top));
    }
}
