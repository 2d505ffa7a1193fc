#pragma once

#include <QObject>

class QAction;
class QWidget;
struct MainControls;
class QLineEdit;

// The Edit menu: Cut, Copy, Paste and Select All on the focused text field.
class ClipboardCommands : public QObject {
    Q_OBJECT
public:
    // Acts on the focused field among window's children.
    ClipboardCommands(QWidget *window, const MainControls &controls);

    void mnuEdit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditSelectAll_Click();

    // The commands on one field; the handlers apply them to the focused one.
    static void cut(QLineEdit *field);
    static void copy(QLineEdit *field);
    static void paste(QLineEdit *field);
    static void selectAll(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The focused control when it is a text field, otherwise nullptr.
    QLineEdit *focusedField() const;
    // The entry whose shortcut the key event is, whichever its state; nullptr for none.
    QAction *editEntryFor(const QEvent *event) const;
    // A key of an entry: acts on the focused field when the entry's rule allows it now.
    void keyCommand(const QAction *entry);

    QWidget *m_window;
    QAction *m_cut;
    QAction *m_copy;
    QAction *m_paste;
    QAction *m_selectAll;
};
