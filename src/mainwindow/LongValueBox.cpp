/*
 * Keeps an overlong setting value whole while its text box shows only the start, and returns the
 * full value until the box's text changes.
 */
#include "mainwindow/LongValueBox.h"

#include <QLineEdit>
#include <QLocale>

LongValueBox::LongValueBox(QLineEdit *box) : QObject(box), m_box(box)
{
    connect(box, &QLineEdit::textChanged, this, &LongValueBox::drop);
}

void LongValueBox::setValue(const QString &value)
{
    // Dropped explicitly, because setText() with the text already shown emits no textChanged and
    // the old value would stay.
    drop();
    if (value.size() <= Limit) {
        m_box->setText(value);
        return;
    }
    m_box->setText(value.left(ShownLength) + QChar(0x2026));
    // Kept only after the shortened text is in the box: putting it there drops any kept value.
    m_kept = value;
    m_toolTip = m_box->toolTip();
    m_box->setReadOnly(true);
    m_box->setToolTip(tr("This value is %1 characters long. It is kept whole; edit it in scorekeep.cfg.")
                          .arg(QLocale().toString(qlonglong(value.size()))));
}

QString LongValueBox::value() const { return isShortened() ? m_kept : m_box->text(); }

void LongValueBox::drop()
{
    if (!isShortened())
        return;
    m_kept.clear();
    m_box->setReadOnly(false);
    m_box->setToolTip(m_toolTip);
}
