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

    void closePreview();

    // The preview's controls that show the chosen colours.
    QFrame *backgroundPanel() const { return m_backgroundPanel; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *linkLabel() const { return m_linkLabel; }
    QLabel *activeLinkLabel() const { return m_activeLinkLabel; }
    QLabel *visitedLinkLabel() const { return m_visitedLinkLabel; }
    QLabel *tableHeaderLabel() const { return m_tableHeaderLabel; }
    // lblcolumn1 to lblcolumn3.
    QLabel *columnLabel(int index) const { return m_columnLabels[index]; }

    // Colours of the preview's controls as colour numbers (red in the low byte).
    static void setBackColor(QWidget *control, int colorNumber);
    static int backColor(const QWidget *control);
    static void setForeColor(QWidget *control, int colorNumber);
    static int foreColor(const QWidget *control);

private:
    QLabel *addLabel(const QString &name, const QString &caption, int left, int top, int width, int height);
    QFrame *addLine(const QString &name, int x1, int y1, int x2, int y2);

    QFrame *m_backgroundPanel;
    QLabel *m_textLabel;
    QLabel *m_linkLabel;
    QLabel *m_activeLinkLabel;
    QLabel *m_visitedLinkLabel;
    QLabel *m_tableHeaderLabel;
    QLabel *m_columnLabels[3];
};
