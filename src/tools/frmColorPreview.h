#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The colour preview: the page colours and the kill table column colours together,
// as they would look on a generated page.
class frmColorPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmColorPreview(QWidget *parent = nullptr);

    void cdClose_Click();

    // The preview's controls that show the chosen colours.
    QFrame *picBack() const { return m_picBack; }
    QLabel *lblText() const { return m_lblText; }
    QLabel *lblLink() const { return m_lblLink; }
    QLabel *lblALink() const { return m_lblALink; }
    QLabel *lblVLink() const { return m_lblVLink; }
    QLabel *lblTableHeader() const { return m_lblTableHeader; }
    // lblcolumn1 to lblcolumn3.
    QLabel *lblcolumn(int index) const { return m_lblcolumn[index]; }

    // Colours of the preview's controls as colour numbers (red in the low byte).
    static void setBackColor(QWidget *control, int colorNumber);
    static int backColor(const QWidget *control);
    static void setForeColor(QWidget *control, int colorNumber);
    static int foreColor(const QWidget *control);

private:
    QLabel *addLabel(const QString &name, const QString &caption, int left, int top, int width, int height);
    QFrame *addLine(const QString &name, int x1, int y1, int x2, int y2);

    QFrame *m_picBack;
    QLabel *m_lblText;
    QLabel *m_lblLink;
    QLabel *m_lblALink;
    QLabel *m_lblVLink;
    QLabel *m_lblTableHeader;
    QLabel *m_lblcolumn[3];
};
