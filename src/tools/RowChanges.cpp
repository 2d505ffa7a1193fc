/*
 * Builds the undo commands that insert, remove, move and retext rows, for list boxes and tree
 * lists alike. The functions in rowchanges only create a command; the change happens when redo
 * runs, which an undo stack does on push. Each command notes what it needs for undo in its
 * constructor, so it must be built while the list is still in the state it will be applied to.
 * Commands remember row numbers, not items, and so fit only if they are played back in order with
 * no other row changes in between.
 */
#include "tools/RowChanges.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QUndoCommand>

namespace {

// These casts give null for the other kind of view, and the helpers below use that to choose their
// branch.
QListWidget *entriesOf(QAbstractItemView *list) { return qobject_cast<QListWidget *>(list); }
QTreeWidget *rowsOf(QAbstractItemView *list) { return qobject_cast<QTreeWidget *>(list); }

// A negative row clears the selection, which matches the -1 that selectedRow returns for none. The
// column matters only for a tree list, where it sets the current cell while the whole row is
// selected.
void select(QAbstractItemView *list, int row, int column = 0)
{
    if (row < 0) {
        list->clearSelection();
    } else if (QListWidget *entries = entriesOf(list)) {
        entries->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else if (QTreeWidget *rows = rowsOf(list)) {
        rows->setCurrentItem(rows->topLevelItem(row), column,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void insertRow(QAbstractItemView *list, int row, const QStringList &texts)
{
    if (QListWidget *entries = entriesOf(list))
        entries->insertItem(row, new QListWidgetItem(texts.value(0)));
    else if (QTreeWidget *rows = rowsOf(list))
        rows->insertTopLevelItem(row, new QTreeWidgetItem(texts));
}

// The column count comes from the model, so one loop serves both kinds of list.
QStringList rowTexts(const QAbstractItemView *list, int row)
{
    QStringList texts;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        texts << rowchanges::text(list, row, column);
    return texts;
}

void removeRow(QAbstractItemView *list, int row)
{
    if (QListWidget *entries = entriesOf(list)) {
        // Taking an item out passes its ownership to the caller, so it has to be deleted here.
        delete entries->takeItem(row);
        // The toolkit would move the selection to a neighbour; Remove selects nothing.
        entries->clearSelection();
    } else if (QTreeWidget *rows = rowsOf(list)) {
        delete rows->takeTopLevelItem(row);
    }
}

void setRowText(QAbstractItemView *list, int row, int column, const QString &text)
{
    if (QListWidget *entries = entriesOf(list))
        entries->item(row)->setText(text);
    else if (QTreeWidget *rows = rowsOf(list))
        rows->topLevelItem(row)->setText(column, text);
}

// The target is the row's place after it has been taken out. With A, B, C, moving from 0 to 1
// first leaves B, C and then inserts A at 1, giving B, A, C. The item itself is put back, not a
// copy.
void moveRow(QAbstractItemView *list, int from, int to)
{
    if (QListWidget *entries = entriesOf(list)) {
        entries->insertItem(to, entries->takeItem(from));
    } else if (QTreeWidget *rows = rowsOf(list)) {
        rows->insertTopLevelItem(to, rows->takeTopLevelItem(from));
    }
    select(list, to);
}

class RowInsert : public QUndoCommand {
public:
    RowInsert(QAbstractItemView *list, int row, const QStringList &texts, bool select)
        : QUndoCommand(QStringLiteral("Add")),
          m_list(list),
          m_row(row),
          m_texts(texts),
          m_select(select),
          m_selectedBefore(rowchanges::selectedRow(list))
    {
    }
    void redo() override
    {
        insertRow(m_list, m_row, m_texts);
        if (m_select)
            select(m_list, m_row);
    }
    void undo() override
    {
        removeRow(m_list, m_row);
        // If nothing was selected before the insert, this is -1 and clears the selection.
        select(m_list, m_selectedBefore);
    }

private:
    QAbstractItemView *m_list;
    int m_row;
    QStringList m_texts;
    bool m_select;
    int m_selectedBefore;
};

class RowRemove : public QUndoCommand {
public:
    // The texts of all columns are copied now, because redo deletes the item; undo builds a new
    // one from them.
    RowRemove(QAbstractItemView *list, int row)
        : QUndoCommand(QStringLiteral("Remove")), m_list(list), m_row(row), m_texts(rowTexts(list, row))
    {
    }
    void redo() override { removeRow(m_list, m_row); }
    void undo() override
    {
        insertRow(m_list, m_row, m_texts);
        select(m_list, m_row);
    }

private:
    QAbstractItemView *m_list;
    int m_row;
    QStringList m_texts;
};

class RowMove : public QUndoCommand {
public:
    // The caller must make sure that row + by is still a row of the list, as it is not checked
    // here.
    RowMove(QAbstractItemView *list, int row, int by)
        : QUndoCommand(by < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down")),
          m_list(list),
          m_row(row),
          m_by(by)
    {
    }
    void redo() override { moveRow(m_list, m_row, m_row + m_by); }
    // The same move with its ends swapped: for row 2 and by -1, redo moves 2 to 1 and undo moves 1
    // back to 2.
    void undo() override { moveRow(m_list, m_row + m_by, m_row); }

private:
    QAbstractItemView *m_list;
    int m_row;
    int m_by;
};

class RowTextChange : public QUndoCommand {
public:
    RowTextChange(QAbstractItemView *list, int row, int column, const QString &text)
        : QUndoCommand(QStringLiteral("Edit")),
          m_list(list),
          m_row(row),
          m_column(column),
          m_before(rowchanges::text(list, row, column)),
          m_after(text)
    {
    }
    void redo() override { put(m_after); }
    void undo() override { put(m_before); }

private:
    // Undo and redo both select the cell they changed, so the user is taken to it either way.
    void put(const QString &text)
    {
        setRowText(m_list, m_row, m_column, text);
        select(m_list, m_row, m_column);
    }

    QAbstractItemView *m_list;
    int m_row;
    int m_column;
    QString m_before;
    QString m_after;
};

} // namespace

namespace rowchanges {

int rowCount(const QAbstractItemView *list) { return list->model()->rowCount(); }

// A row or column outside the model gives an invalid index, and so an empty text.
QString text(const QAbstractItemView *list, int row, int column)
{
    return list->model()->index(row, column).data(Qt::EditRole).toString();
}

int selectedRow(const QAbstractItemView *list)
{
    // A fully selected tree row yields one index per column, all with the same row number, so the
    // first is enough.
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

// The selection to return to on undo is read here, at creation, not when the row goes in.
std::unique_ptr<QUndoCommand> insert(QAbstractItemView *list, int row, const QStringList &texts, bool select)
{
    return std::make_unique<RowInsert>(list, row, texts, select);
}

std::unique_ptr<QUndoCommand> remove(QAbstractItemView *list, int row)
{
    return std::make_unique<RowRemove>(list, row);
}

std::unique_ptr<QUndoCommand> move(QAbstractItemView *list, int row, int by)
{
    return std::make_unique<RowMove>(list, row, by);
}

std::unique_ptr<QUndoCommand> setText(QAbstractItemView *list, int row, int column, const QString &text)
{
    return std::make_unique<RowTextChange>(list, row, column, text);
}

} // namespace rowchanges
