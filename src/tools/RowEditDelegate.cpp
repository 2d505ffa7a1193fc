/*
 * Edits list rows in place and sends the typed text to a commit callback instead of writing to the
 * model. createEditor notes the row in m_edited; Return, Tab, a chosen file and takeOpenEdit then
 * go through finish, while commits started by the toolkit arrive in setModelData. Callbacks may
 * open boxes that take the focus away, so m_asking is raised around the commit and the file choice
 * to keep that from counting as another commit. They may also remove the row or the editor, which
 * is why persistent indexes and guarded pointers are checked again afterwards.
 */
#include "tools/RowEditDelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <limits>

namespace {

// A row's line editor with a "..." button at its right end, as the Add box has beside it.
class PathRowEditor : public QLineEdit {
public:
    explicit PathRowEditor(QWidget *parent) : QLineEdit(parent), m_browse(new QToolButton(this))
    {
        m_browse->setText(QStringLiteral("..."));
        m_browse->setAccessibleName(QStringLiteral("Browse for logs"));
        m_browse->setToolTip(QStringLiteral("Browse for logs"));
        // The typing stays in the editor; a click on the button must not end it.
        m_browse->setFocusPolicy(Qt::NoFocus);
        m_browse->setCursor(Qt::ArrowCursor);
    }
    QToolButton *browseButton() const { return m_browse; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        // The button is at least square, and the text margin equals its width so that typing never
        // runs beneath it. With a height of 20 and a hint of 26, both are 26.
        const int width = qMax(height(), m_browse->sizeHint().width());
        m_browse->setGeometry(this->width() - width, 0, width, height());
        setTextMargins(0, 0, width, 0);
    }

private:
    QToolButton *m_browse;
};

} // namespace

RowEditDelegate::RowEditDelegate(Commit commit, QObject *parent)
    : ShortenedTextDelegate(parent), m_commit(std::move(commit))
{
}

void RowEditDelegate::setColumnEditor(int column, EditOtherwise edit)
{
    m_otherColumn = column;
    m_editOtherwise = std::move(edit);
}

QWidget *RowEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    Q_UNUSED(option);
    // Without an editor the view does not start an edit, which covers the column that has its own
    // way of editing as well as overlong texts.
    if (index.column() == m_otherColumn || index.data(Qt::EditRole).toString().size() > EditableLength)
        return nullptr;
    // A persistent index follows its row when rows above it come or go during the edit.
    m_edited = index;
    QLineEdit *editor = nullptr;
    if (m_choosePath) {
        auto *pathEditor = new PathRowEditor(parent);
        // createEditor is const, but choosing a path is not. The editor is the connection's
        // context, so the connection ends with it.
        auto *self = const_cast<RowEditDelegate *>(this);
        connect(pathEditor->browseButton(), &QToolButton::clicked, pathEditor,
                [self, pathEditor] { self->choosePath(pathEditor); });
        editor = pathEditor;
    } else {
        editor = new QLineEdit(parent);
    }
    // The lists hold what the file holds, of any length.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setFrame(editor->style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, editor));
    // Screen readers name the editor after its column, or its list.
    const auto *view = qobject_cast<const QAbstractItemView *>(parent->parentWidget());
    QString name = view ? view->accessibleName() : QString();
    if (index.model()->columnCount() > 1)
        name = index.model()->headerData(index.column(), Qt::Horizontal).toString();
    editor->setAccessibleName(name);
    return editor;
}

void RowEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    Q_UNUSED(model);
    auto *line = qobject_cast<QLineEdit *>(editor);
    // A commit that arrives while a callback is still running is dropped; otherwise the same text
    // would be submitted twice.
    if (!line || m_asking)
        return;
    m_asking = true;
    // The answer is not used here: unlike finish, this method has no say in whether the editor
    // closes.
    m_commit(index, line->text());
    m_asking = false;
}

bool RowEditDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // Every way into an edit passes here first with its event.
    if (m_beforeEdit && index.isValid())
        m_beforeEdit(index);
    if (index.column() == m_otherColumn && m_editOtherwise) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const bool editKey = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2;
        if (doubleClick || editKey) {
            m_editOtherwise(index);
            // Reporting the event as handled keeps the view from trying to open an editor as well.
            return true;
        }
    }
    return ShortenedTextDelegate::editorEvent(event, model, option, index);
}

bool RowEditDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The toolkit would take the text as the focus leaves for our own box or dialog.
    if (m_asking && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        return false;
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is taken here because the toolkit's own handling would close the editor even when
        // the rules refuse the text; finish leaves it open then.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finish(line);
            return true;
        }
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && editBeside(line, key == Qt::Key_Tab ? +1 : -1))
            return true;
    }
    return ShortenedTextDelegate::eventFilter(watched, event);
}

bool RowEditDelegate::editBeside(QLineEdit *editor, int by)
{
    // In a list of two columns, Tab in column 0 leads to 1. From column 1 it would lead to 2,
    // which has no valid index, so the key goes on to the base class.
    const int column = m_edited.column() + by;
    const QPersistentModelIndex beside = m_edited.sibling(m_edited.row(), column);
    auto *view = qobject_cast<QAbstractItemView *>(editor->parentWidget()->parentWidget());
    if (!beside.isValid() || column == m_otherColumn || !view)
        return false;
    if (finish(editor) && beside.isValid()) {
        // An edit started by code carries no event and so does not pass through editorEvent; the
        // hook has to be called by hand.
        if (m_beforeEdit)
            m_beforeEdit(beside);
        view->setCurrentIndex(beside);
        view->edit(beside);
    }
    // True even after a refusal: the key is used up and the focus stays in the editor with the
    // refused text.
    return true;
}

void RowEditDelegate::takeOpenEdit(const QAbstractItemView *view)
{
    if (!m_edited.isValid())
        return;
    // m_edited is not cleared when an editor closes, so the view is asked whether one is still
    // open on that row.
    if (auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(m_edited)))
        finish(editor);
}

bool RowEditDelegate::finish(QLineEdit *editor)
{
    // The commit can lead to the editor being deleted; the pointer is then null and there is
    // nothing left to close.
    QPointer<QLineEdit> open(editor);
    bool taken = true;
    // If the row has gone in the meantime there is nothing to commit, and the editor simply
    // closes.
    if (m_edited.isValid()) {
        m_asking = true;
        taken = m_commit(m_edited, editor->text());
        m_asking = false;
    }
    if (taken && open)
        emit closeEditor(open, QAbstractItemDelegate::NoHint);
    return taken;
}

void RowEditDelegate::choosePath(QLineEdit *editor)
{
    QPointer<QLineEdit> open(editor);
    m_asking = true;
    const std::optional<QString> chosen = m_choosePath();
    m_asking = false;
    // A cancel leaves the editor open with its text as it was.
    if (!open || !chosen)
        return;
    open->setText(*chosen);
    // The chosen path passes the same rules as typed text; if it is refused, it stays in the open
    // editor for correction.
    finish(open);
}
