#pragma once

#include <QLayout>
#include <QRect>
#include <QSize>

#include <vector>

// How a control follows its container once the window is larger than its
// specified size: the shares of the growth by which it moves and widens
// across, and moves and grows down. A control given none stays where the
// specified layout puts it.
struct Follow {
    double moveAcross = 0;
    double widen = 0;
    double moveDown = 0;
    double grow = 0;
};

// Keeps every control of a container at its specified place, in its
// specified size, while the container has its specified size, and lays the
// growth beyond it out by each control's Follow. Never smaller than that size.
class AnchoredLayout : public QLayout {
public:
    // The container grows as sizeOf grows beyond specified (pixels): the
    // container itself, or, for a page whose size the tab control decides, the
    // tab control.
    AnchoredLayout(QWidget *container, QWidget *sizeOf, QSize specified);
    ~AnchoredLayout() override;

    // Takes the control's geometry as its specified place.
    void follow(QWidget *control, const Follow &how);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override { return m_minimum; }
    QSize minimumSize() const override { return m_minimum; }
    void setGeometry(const QRect &rect) override;

private:
    struct Item {
        QLayoutItem *item;
        QRect place;
        Follow how;
    };
    QWidget *m_sizeOf;
    QSize m_specified;
    QSize m_minimum;
    std::vector<Item> m_items;
};
