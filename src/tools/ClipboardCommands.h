#pragma once

#include <QObject>
#include <QPointer>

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

    void updateEditMenu();
    void cutText();
    void copyText();
    void pasteText();
    void selectAllText();

    // The commands on one field; the handlers apply them to the focused one. Cut
    // and Copy of an empty selection leave the clipboard as it was.
    static void cut(QLineEdit *field);
    static void copy(QLineEdit *field);
    static void paste(QLineEdit *field);
    static void selectAll(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The focused control when it is a text field, otherwise nullptr. While the
    // keyboard works the menu bar, the field it took the focus from.
    QLineEdit *focusedField() const;
    // The entry whose shortcut the key event is, whichever its state; nullptr for none.
    QAction *editEntryFor(const QEvent *event) const;
    // A key of an entry: acts on the focused field when the entry's rule allows it now.
    void keyCommand(const QAction *entry);

    // The field the menu bar took the focus from, and the selection it had: the
    // field drops its selection as it loses the focus, and gets it back on return.
    void fieldLeftForMenuBar(QLineEdit *field);
    void fieldBackFromMenuBar(QLineEdit *field);

    QWidget *m_window;
    QPointer<QLineEdit> m_menuBarField;
    int m_menuBarSelStart = 0;
    int m_menuBarSelLength = 0;
    QAction *m_cut;
    QAction *m_copy;
    QAction *m_paste;
    QAction *m_selectAll;
};
