/*
 * Cuts string values longer than ShownLength for display only; shorter strings and values of other
 * types go to the base class as they are.
 */
#include "controls/ShortenedTextDelegate.h"

QString ShortenedTextDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.typeId() != QMetaType::QString)
        return QStyledItemDelegate::displayText(value, locale);
    const QString text = value.toString();
    if (text.size() <= ShownLength)
        return QStyledItemDelegate::displayText(value, locale);
    return QStyledItemDelegate::displayText(QVariant(text.left(ShownLength) + QChar(0x2026)), locale);
}
