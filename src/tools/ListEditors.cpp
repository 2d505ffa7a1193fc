#include "tools/ListEditors.h"

#include "config/ColorCodes.h"
#include "config/IniDocument.h"
#include "controls/MainControls.h"
#include "controls/SpaceTrim.h"
#include "platform/Platform.h"
#include "tools/ColorDialogControl.h"
#include "tools/RowChanges.h"
#include "tools/RowEditDelegate.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// Rows come from the file, the defaults and the editors, each made editable as it
// is about to be edited: the flag set on every row of a list view as it comes
// would cost a search of the list for each row.
void makeEditable(QAbstractItemView *view, int row)
{
    // A flag changes nothing shown or saved: no one is told of it, nor forgets
    // the list's history for it.
    const QSignalBlocker quiet(view->model());
    if (auto *entries = qobject_cast<QListWidget *>(view)) {
        QListWidgetItem *entry = entries->item(row);
        if (entry && !(entry->flags() & Qt::ItemIsEditable))
            entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    } else if (auto *rows = qobject_cast<QTreeWidget *>(view)) {
        QTreeWidgetItem *item = rows->topLevelItem(row);
        if (item && !(item->flags() & Qt::ItemIsEditable))
            item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

QAction *menuEntry(QMenu *menu, const QString &text, const QKeySequence &keys, bool enabled)
{
    QAction *entry = menu->addAction(text);
    entry->setShortcut(keys);
    entry->setShortcutVisibleInContextMenu(true);
    entry->setEnabled(enabled);
    return entry;
}

} // namespace

ListEditors::ListEditors(QWidget *window, const MainControls &controls, ColorDialogControl &colorDialog,
                         std::function<std::optional<QString>()> chooseLogFile)
    : QObject(window), m_window(window), m_controls(controls), m_colorDialog(colorDialog)
{
    const MainControls &c = controls;
    const auto connectButton = [this](QPushButton *button, void (ListEditors::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    connectButton(c.addLogButton, &ListEditors::addLog);
    connectButton(c.addMainTemplateButton, &ListEditors::addMainTemplate);
    connectButton(c.addMapTemplateButton, &ListEditors::addMapTemplate);
    connectButton(c.addGameTemplateButton, &ListEditors::addGameTemplate);
    connectButton(c.removeLogButton, &ListEditors::removeLog);
    connectButton(c.removeMainTemplateButton, &ListEditors::removeMainTemplate);
    connectButton(c.removeMapTemplateButton, &ListEditors::removeMapTemplate);
    connectButton(c.removeGameTemplateButton, &ListEditors::removeGameTemplate);
    connectButton(c.addHiliteLevelButton, &ListEditors::addHiliteLevel);
    connectButton(c.removeHiliteLevelButton, &ListEditors::removeHiliteLevel);
    connectButton(c.addUserVarButton, &ListEditors::addUserVar);
    connectButton(c.removeUserVarButton, &ListEditors::removeUserVar);

    // Built first: the delegates and shortcuts below look the lists up here.
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             c.logFilesList, c.mainTemplatesList, c.mapTemplatesList, c.gameTemplatesList, c.hiliteLevelsView})
        m_lists.push_back(EditedList{list, new QUndoStack(this), true});
    // The user variables are read by name, so their order is not offered for moving.
    m_lists.push_back(EditedList{c.userVarsView, new QUndoStack(this), false});
    for (const EditedList &list : m_lists)
        editInPlace(list.view, list.ordered);

    auto *logRows = static_cast<RowEditDelegate *>(c.logFilesList->itemDelegate());
    logRows->setPathChooser(std::move(chooseLogFile));
    auto *levelRows = static_cast<RowEditDelegate *>(c.hiliteLevelsView->itemDelegate());
    levelRows->setColumnEditor(1, [this](const QModelIndex &index) { chooseLevelColor(index); });
}

ListEditors::~ListEditors() = default;

void ListEditors::takeOpenEdits()
{
    for (const EditedList &list : m_lists)
        static_cast<RowEditDelegate *>(list.view->itemDelegate())->takeOpenEdit(list.view);
}

void ListEditors::editInPlace(QAbstractItemView *view, bool ordered)
{
    // The layout's delegate shortens long texts; this one does too, and edits.
    QAbstractItemDelegate *shown = view->itemDelegate();
    auto *rows = new RowEditDelegate(
        [this, view](const QModelIndex &index, const QString &typed) { return commitEdit(view, index, typed); }, view);
    rows->setBeforeEdit([view](const QModelIndex &index) { makeEditable(view, index.row()); });
    view->setItemDelegate(rows);
    delete shown;
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);

    const QAbstractItemModel *model = view->model();

    // A history step names rows by their place: rows changed otherwise make it stale.
    QUndoStack *history = listOf(view)->history;
    const auto forget = [this, history] {
        if (!m_applying)
            history->clear();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);

    const auto shortcut = [this, view](const QList<QKeySequence> &keys, const std::function<void()> &action) {
        auto *key = new QShortcut(view);
        key->setKeys(keys);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    // Every key the desktop has for them, as a text box takes.
    shortcut(QKeySequence::keyBindings(QKeySequence::Undo), [this, view] { undoInList(view); });
    shortcut(QKeySequence::keyBindings(QKeySequence::Redo), [this, view] { redoInList(view); });
    if (ordered) {
        shortcut({QKeySequence(Qt::CTRL | Qt::Key_Up)}, [this, view] { moveSelected(view, -1); });
        shortcut({QKeySequence(Qt::CTRL | Qt::Key_Down)}, [this, view] { moveSelected(view, +1); });
    }
    // The other lists are settings, whose menu the defaults' reset opens and the
    // window hands here; the user variables have a menu of their own.
    if (view == m_controls.userVarsView) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            QMenu menu(view);
            addListEntries(&menu, view);
            menu.exec(view->viewport()->mapToGlobal(pos));
        });
    }
}

ListEditors::EditedList *ListEditors::listOf(const QWidget *control)
{
    for (EditedList &list : m_lists)
        if (list.view == control)
            return &list;
    return nullptr;
}

void ListEditors::apply(QAbstractItemView *list, std::unique_ptr<QUndoCommand> change)
{
    m_applying = true;
    listOf(list)->history->push(change.release());
    m_applying = false;
}

void ListEditors::undoInList(QAbstractItemView *list)
{
    m_applying = true;
    listOf(list)->history->undo();
    m_applying = false;
}

void ListEditors::redoInList(QAbstractItemView *list)
{
    m_applying = true;
    listOf(list)->history->redo();
    m_applying = false;
}

void ListEditors::moveSelected(QAbstractItemView *list, int by)
{
    const int row = rowchanges::selectedRow(list);
    if (row < 0 || row + by < 0 || row + by >= rowchanges::rowCount(list))
        return;
    apply(list, rowchanges::move(list, row, by));
}

void ListEditors::addListEntries(QMenu *menu, QWidget *control)
{
    EditedList *list = listOf(control);
    if (!list)
        return;
    QAbstractItemView *view = list->view;
    menu->addSeparator();
    QAction *undo = menuEntry(menu, tr("&Undo"), QKeySequence::Undo, list->history->canUndo());
    connect(undo, &QAction::triggered, this, [this, view] { undoInList(view); });
    if (!list->ordered)
        return;
    menu->addSeparator();
    const int row = rowchanges::selectedRow(view);
    QAction *up = menuEntry(menu, tr("Move &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up), row > 0);
    connect(up, &QAction::triggered, this, [this, view] { moveSelected(view, -1); });
    QAction *down = menuEntry(menu, tr("Move &Down"), QKeySequence(Qt::CTRL | Qt::Key_Down),
                              row >= 0 && row < rowchanges::rowCount(view) - 1);
    connect(down, &QAction::triggered, this, [this, view] { moveSelected(view, +1); });
}

void ListEditors::addRow(QAbstractItemView *list, const QStringList &texts, int otherwise)
{
    // Added after the selected row, the new row takes the selection, so that rows
    // added one after another stand in the order they were typed.
    const int selected = rowchanges::selectedRow(list);
    apply(list, rowchanges::insert(list, selected >= 0 ? selected + 1 : otherwise, texts, selected >= 0));
}

void ListEditors::removeSelected(QAbstractItemView *list)
{
    const int row = rowchanges::selectedRow(list);
    if (row >= 0)
        apply(list, rowchanges::remove(list, row));
}

void ListEditors::AddTextToList(QListWidget *list, QLineEdit *input)
{
    const QString text = spacetrim::trimmed(input->text());
    if (text.isEmpty())
        return;
    addRow(list, {text}, 0);
    input->clear();
}

void ListEditors::addLog() { AddTextToList(m_controls.logFilesList, m_controls.logFileBox); }

void ListEditors::addMainTemplate() { AddTextToList(m_controls.mainTemplatesList, m_controls.mainTemplateBox); }

void ListEditors::addMapTemplate() { AddTextToList(m_controls.mapTemplatesList, m_controls.mapTemplateBox); }

void ListEditors::addGameTemplate() { AddTextToList(m_controls.gameTemplatesList, m_controls.gameTemplateBox); }

void ListEditors::removeLog() { removeSelected(m_controls.logFilesList); }
void ListEditors::removeMainTemplate() { removeSelected(m_controls.mainTemplatesList); }
void ListEditors::removeMapTemplate() { removeSelected(m_controls.mapTemplatesList); }
void ListEditors::removeGameTemplate() { removeSelected(m_controls.gameTemplatesList); }
void ListEditors::removeHiliteLevel() { removeSelected(m_controls.hiliteLevelsView); }
void ListEditors::removeUserVar() { removeSelected(m_controls.userVarsView); }

void ListEditors::addHiliteLevel()
{
    // The dialog opens on whatever colour its last use left.
    ColorDialogControl &dialog = m_colorDialog;
    if (!dialog.show(m_window))
        return;
    QLineEdit *level = m_controls.hiliteLevelBox;
    if (level->text().isEmpty())
        return;
    addRow(m_controls.hiliteLevelsView, {level->text(), colorcodes::ColorToHtml(QString::number(dialog.color()))}, 0);
    level->clear();
}

bool ListEditors::refusesName(const QString &name) const
{
    // A name the file cannot hold as a key would come back as another line.
    const QString problem = IniDocument::keyProblem(name.toUtf8());
    if (problem.isEmpty())
        return false;
    platform::Platform::get().messageBox(m_window, QStringLiteral("User Variables"), problem,
                                         platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
    return true;
}

void ListEditors::addUserVar()
{
    QLineEdit *variable = m_controls.variableNameBox;
    QLineEdit *value = m_controls.variableValueBox;
    if (value->text().isEmpty())
        return;
    if (refusesName(variable->text()))
        return;
    QTreeWidget *view = m_controls.userVarsView;
    addRow(view, {variable->text(), value->text()}, view->topLevelItemCount());
    variable->clear();
    value->clear();
}

bool ListEditors::commitEdit(QAbstractItemView *list, const QModelIndex &index, const QString &typed)
{
    // The rules of each list's Add: entries trimmed, levels and variables as typed,
    // nothing empty, and no name the file cannot hold.
    const bool entries = qobject_cast<QListWidget *>(list);
    const QString text = entries ? spacetrim::trimmed(typed) : typed;
    if (list == m_controls.userVarsView && index.column() == 0) {
        if (refusesName(text))
            return false;
    } else if (text.isEmpty()) {
        return false;
    }
    if (text != rowchanges::text(list, index.row(), index.column()))
        apply(list, rowchanges::setText(list, index.row(), index.column(), text));
    return true;
}

void ListEditors::chooseLevelColor(const QModelIndex &index)
{
    QAbstractItemView *levels = m_controls.hiliteLevelsView;
    const int row = index.row();
    // The dialog offers the row's colour, as a colour button offers its own.
    int number = 0;
    if (colorcodes::colorNumberFromText(colorcodes::HtmlToColor(rowchanges::text(levels, row, 1)), &number))
        m_colorDialog.setColor(number);
    if (!m_colorDialog.show(m_window))
        return;
    const QString color = colorcodes::ColorToHtml(QString::number(m_colorDialog.color()));
    if (color != rowchanges::text(levels, row, 1))
        apply(levels, rowchanges::setText(levels, row, 1, color));
}
