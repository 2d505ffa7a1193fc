#pragma once

#include <QStyledItemDelegate>

// Shows an entry of a list box or list view with at most ShownLength characters,
// an ellipsis after a longer text. The toolkit lays out the whole text of every
// entry it sizes or paints, and a value of megabytes would freeze the window;
// the entry itself keeps the whole value, which the save writes.
class ShortenedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ShownLength = 1000;

    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
