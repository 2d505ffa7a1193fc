#include "tools/ClipboardCommands.h"

#include "controls/MainControls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace {

// The field's selection start: the caret when nothing is selected.
int selStart(const QLineEdit *field)
{
    return field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
}

// The Edit menu's rules, for the menu when it opens and for the keys when pressed.
bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

bool hasSelection(const QLineEdit *field) { return field && field->hasSelectedText(); }

void putOnClipboard(const QString &text)
{
    // Nothing to give: what the clipboard holds may be the admin's.
    if (text.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace

ClipboardCommands::ClipboardCommands(QWidget *window, const MainControls &controls)
    : QObject(window),
      m_window(window),
      m_cut(controls.cutEntry),
      m_copy(controls.copyEntry),
      m_paste(controls.pasteEntry),
      m_selectAll(controls.selectAllEntry)
{
    connect(controls.editMenu, &QMenu::aboutToShow, this, &ClipboardCommands::updateEditMenu);
    connect(m_cut, &QAction::triggered, this, &ClipboardCommands::cutText);
    connect(m_copy, &QAction::triggered, this, &ClipboardCommands::copyText);
    connect(m_paste, &QAction::triggered, this, &ClipboardCommands::pasteText);
    connect(m_selectAll, &QAction::triggered, this, &ClipboardCommands::selectAllText);

    // Text boxes and lists have their own Ctrl+X/C/V/A; ours act instead, decided
    // when the key is pressed rather than by what the menu found when last opened.
    for (QWidget *child : m_window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

QAction *ClipboardCommands::editEntryFor(const QEvent *event) const
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() == 0 || key->key() == Qt::Key_unknown)
        return nullptr;
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : {m_cut, m_copy, m_paste, m_selectAll}) {
        const QList<QKeySequence> shortcuts = action->shortcuts();
        for (const QKeySequence &shortcut : shortcuts) {
            if (shortcut == pressed)
                return action;
        }
    }
    return nullptr;
}

bool ClipboardCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field && static_cast<QFocusEvent *>(event)->reason() == Qt::MenuBarFocusReason) {
            if (event->type() == QEvent::FocusOut)
                fieldLeftForMenuBar(field);
            else
                fieldBackFromMenuBar(field);
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride && editEntryFor(event)) {
        // Accepted, the key comes to the control as a key press instead of going to
        // the menu entry, whose availability may be stale.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (QAction *entry = editEntryFor(event)) {
            keyCommand(entry);
            // The control's own handling would act a second time.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ClipboardCommands::keyCommand(const QAction *entry)
{
    QLineEdit *field = focusedField();
    if (!field)
        return;
    if (entry == m_selectAll)
        selectAll(field);
    else if (entry == m_paste && clipboardHasText())
        paste(field);
    else if (entry == m_cut && hasSelection(field))
        cut(field);
    else if (entry == m_copy && hasSelection(field))
        copy(field);
}

void ClipboardCommands::fieldLeftForMenuBar(QLineEdit *field)
{
    m_menuBarField = field;
    m_menuBarSelStart = selStart(field);
    m_menuBarSelLength = int(field->selectedText().size());
}

void ClipboardCommands::fieldBackFromMenuBar(QLineEdit *field)
{
    if (field != m_menuBarField)
        return;
    m_menuBarField.clear();
    // Before the chosen command acts: the menu bar gives the focus back first.
    if (m_menuBarSelLength > 0)
        field->setSelection(m_menuBarSelStart, m_menuBarSelLength);
}

QLineEdit *ClipboardCommands::focusedField() const
{
    QWidget *focus = m_window->focusWidget();
    if (qobject_cast<QMenuBar *>(focus))
        return m_menuBarField;
    return qobject_cast<QLineEdit *>(focus);
}

void ClipboardCommands::updateEditMenu()
{
    m_paste->setEnabled(clipboardHasText());
    QLineEdit *field = focusedField();
    const bool selection = field == m_menuBarField && field ? m_menuBarSelLength > 0 : hasSelection(field);
    m_cut->setEnabled(selection);
    m_copy->setEnabled(selection);
}

void ClipboardCommands::cutText()
{
    if (QLineEdit *field = focusedField())
        cut(field);
}

void ClipboardCommands::copyText()
{
    if (QLineEdit *field = focusedField())
        copy(field);
}

void ClipboardCommands::pasteText()
{
    if (QLineEdit *field = focusedField())
        paste(field);
}

void ClipboardCommands::selectAllText()
{
    if (QLineEdit *field = focusedField())
        selectAll(field);
}

void ClipboardCommands::copy(QLineEdit *field) { putOnClipboard(field->selectedText()); }

void ClipboardCommands::cut(QLineEdit *field)
{
    // A read-only box may show only the start of a value kept whole elsewhere;
    // editing that text would replace the whole value with it.
    if (field->isReadOnly()) {
        copy(field);
        return;
    }
    putOnClipboard(field->selectedText());
    // Through the box's own editing, which keeps its undo history (setting the
    // text as a whole would empty it); the caret stays where the selection was.
    if (field->hasSelectedText())
        field->del();
}

void ClipboardCommands::paste(QLineEdit *field)
{
    if (field->isReadOnly())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) {
        // The box's own paste replaces the selection with the clipboard text, leaves
        // the caret after it and makes it one step for undo.
        field->paste();
    } else {
        field->setCursorPosition(selStart(field));
    }
}

void ClipboardCommands::selectAll(QLineEdit *field)
{
    field->setCursorPosition(0);
    field->setSelection(0, int(field->text().size()));
}
