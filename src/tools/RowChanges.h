#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QAbstractItemView;
class QUndoCommand;

// The changes the list editors make to the rows of a list box or a two-column
// list view, each one step that undoes itself. A step done selects what it
// changed, so that the admin sees where it went.
namespace rowchanges {

int rowCount(const QAbstractItemView *list);
QString text(const QAbstractItemView *list, int row, int column);
// The selected row; -1 for none.
int selectedRow(const QAbstractItemView *list);

// A row of texts (one for a list box, two for a list view) put at row. With
// select, the new row is selected; undone, the selection goes back to the row
// selected before.
std::unique_ptr<QUndoCommand> insert(QAbstractItemView *list, int row, const QStringList &texts, bool select);
// The row taken out. A list box then selects nothing; undone, the row comes back selected.
std::unique_ptr<QUndoCommand> remove(QAbstractItemView *list, int row);
// The row moved by places (-1 up, +1 down), the selection with it.
std::unique_ptr<QUndoCommand> move(QAbstractItemView *list, int row, int by);
// One column of the row given a new text.
std::unique_ptr<QUndoCommand> setText(QAbstractItemView *list, int row, int column, const QString &text);

} // namespace rowchanges
