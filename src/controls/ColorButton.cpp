/*
 * Keeps one colour number, with red in the lowest byte, and paints it over the bevel of a push
 * button; a new number brings a repaint and a signal.
 */
#include "controls/ColorButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent) {}

void ColorButton::setColorNumber(int colorNumber)
{
    // Bits above the lowest 24 go, so -1 becomes 0xFFFFFF, white, and equals a white already
    // stored.
    const int color = colorNumber & 0xFFFFFF;
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

QColor ColorButton::color() const { return toQColor(m_color); }

QColor ColorButton::toQColor(int colorNumber)
{
    return QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF);
}

int ColorButton::fromQColor(const QColor &color) { return color.red() + 256 * color.green() + 65536 * color.blue(); }

void ColorButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bevel alone; the caption has to come after the fill, which would cover
    // it.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The bevel's edge stays visible around the fill.
    const QRect face = rect().adjusted(3, 3, -3, -3);
    const QColor fill = color();
    painter.fillRect(face, fill);
    if (!text().isEmpty()) {
        // A caption stays readable on any face colour.
        painter.setPen(qGray(fill.rgb()) < 128 ? Qt::white : Qt::black);
        painter.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
