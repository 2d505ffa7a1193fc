#pragma once

#include "controls/ShortenedTextDelegate.h"

#include <QPersistentModelIndex>

#include <functional>
#include <optional>

class QAbstractItemView;
class QLineEdit;

// Edits a row of a list in place: a line editor over the row, whose text goes
// back through the list's own rules. Return takes it, Escape drops it, and so
// does a rule that refuses it on Return, which leaves the editor open. Tab goes
// on to the row's other column.
class RowEditDelegate : public ShortenedTextDelegate {
    Q_OBJECT
public:
    // Takes the typed text into the row's column; false when the rules refused it
    // (having told why, where they tell).
    using Commit = std::function<bool(const QModelIndex &index, const QString &typed)>;
    // A file chosen for the row; nothing after a cancel.
    using ChoosePath = std::function<std::optional<QString>()>;
    // Edits the column some other way than by typing (a colour from its dialog);
    // or readies the row for an edit.
    using EditOtherwise = std::function<void(const QModelIndex &index)>;

    // A text longer than this opens no editor: laying it out would freeze the window.
    static constexpr int EditableLength = 100000;

    RowEditDelegate(Commit commit, QObject *parent);

    // Called with a row about to be edited, before the toolkit asks whether it may be.
    void setBeforeEdit(EditOtherwise beforeEdit) { m_beforeEdit = std::move(beforeEdit); }
    // The editor gains a "..." button that puts the chosen file's path into the row.
    void setPathChooser(ChoosePath choosePath) { m_choosePath = std::move(choosePath); }
    // Double-click or F2 on that column calls edit instead of opening an editor.
    void setColumnEditor(int column, EditOtherwise edit);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // The row open for editing in view, if any, takes its typed text as Return
    // would: a save by a shortcut leaves the focus, and so the editor, where it is.
    void takeOpenEdit(const QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Return, or a file chosen: commits, and closes the editor unless refused;
    // true when it took the text.
    bool finish(QLineEdit *editor);
    // Tab and Shift+Tab: the text taken, the row's next or previous column edited.
    // False where the row has no such column to type in.
    bool editBeside(QLineEdit *editor, int by);
    void choosePath(QLineEdit *editor);

    Commit m_commit;
    ChoosePath m_choosePath;
    int m_otherColumn = -1;
    EditOtherwise m_editOtherwise;
    EditOtherwise m_beforeEdit;
    mutable QPersistentModelIndex m_edited;
    // A box or dialog of ours is open over the editor: its focus leaving is no commit.
    mutable bool m_asking = false;
};
