#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The value of a setting's text box. The toolkit lays out and shapes a text
// box's whole line on every change and paint, and a value of megabytes would
// freeze the window; a loaded value longer than Limit is therefore kept here
// whole while the box shows its start, read-only. Any other text put into the
// box drops the kept value and makes the box editable again.
class LongValueBox : public QObject {
    Q_OBJECT
public:
    static constexpr int Limit = 100000;
    static constexpr int ShownLength = 1000;

    // Lives as long as the box, as its child.
    explicit LongValueBox(QLineEdit *box);

    // The value as loaded: into the box when short enough, kept whole here otherwise.
    void setValue(const QString &value);
    // The kept value, or the box's text when none is kept.
    QString value() const;
    // A value is kept only when it is longer than Limit.
    bool isShortened() const { return !m_kept.isEmpty(); }

private:
    void drop();

    QLineEdit *m_box;
    QString m_kept;
    QString m_toolTip; // the box's own tooltip, shown again once the value is dropped
};
