/*
 * Shows one open folder as a tree, its ancestors above it and its subfolders below, with each
 * row's full path kept under PathRole. The constructor, double-click, Enter and Backspace all go
 * through setPath, which checks the folder, stores it in m_path, has rebuild make the rows from
 * m_path and then emits pathChanged. A successful setPath deletes the old rows, so item pointers
 * must not be kept across it.
 */
#include "tools/DirectoryList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

#include <filesystem>
#include <system_error>

namespace {

// A root has no file name part, so its whole path is shown: "/home/user" gives "user", but "/"
// gives "/".
QString displayName(const QString &absolutePath)
{
    const QString name = QFileInfo(absolutePath).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(absolutePath) : name;
}

// Readable as a folder listing; the system's own wording when not.
bool canList(const QString &absolutePath, QString *error)
{
    // With an error_code the iterator reports failure here instead of throwing; merely opening it
    // is the test.
    std::error_code code;
    const std::filesystem::path native(QFile::encodeName(absolutePath).toStdString());
    std::filesystem::directory_iterator it(native, code);
    if (!code)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(code.message().c_str());
    return false;
}

} // namespace

DirectoryList::DirectoryList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(12);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            setPath(item->data(0, PathRole).toString());
    });
    // If the current directory cannot be listed, m_path stays empty and the list has no rows.
    setPath(QDir::currentPath());
}

bool DirectoryList::setPath(const QString &path, QString *error)
{
    // Checked first because QDir takes an empty path as the current directory, which would then be
    // opened.
    if (path.isEmpty()) {
        if (error)
            *error = tr("No folder named");
        return false;
    }
    const QString absolute = absoluteFolder(path);
    if (!canList(absolute, error))
        return false;
    // m_path is set before rebuild, which reads it, and the signal comes last so that receivers
    // find the new rows.
    m_path = QDir::toNativeSeparators(absolute);
    rebuild();
    emit pathChanged(m_path);
    return true;
}

void DirectoryList::keyPressEvent(QKeyEvent *event)
{
    // Taken here, Enter no longer reaches the window's default button while the
    // list has the focus: it opens the folder, as a double-click does.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Masking out KeypadModifier lets the keypad's Enter count as plain; with Ctrl or Shift held
    // the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        if (QTreeWidgetItem *item = currentItem())
            setPath(item->data(0, PathRole).toString());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace && plain) {
        // cdUp fails at the root, so Backspace changes nothing there but is still taken.
        QDir parent(QDir::fromNativeSeparators(m_path));
        if (parent.cdUp())
            setPath(parent.absolutePath());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QTreeWidgetItem *DirectoryList::itemForPath(const QString &path) const
{
    // Rows are matched by exact text, so the path is first put into the form rebuild stores.
    const QString wanted = QDir::toNativeSeparators(absoluteFolder(path));
    for (QTreeWidgetItemIterator it(const_cast<DirectoryList *>(this)); *it; ++it) {
        if ((*it)->data(0, PathRole).toString() == wanted)
            return *it;
    }
    return nullptr;
}

QString DirectoryList::absoluteFolder(const QString &path)
{
    // With "/home/user" current, "logs/../maps" becomes "/home/user/maps". The ".." is removed as
    // text; symbolic links are not resolved.
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath());
}

void DirectoryList::rebuild()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    const QDir open(QDir::fromNativeSeparators(m_path));
    // The chain from the root down to the open folder.
    QStringList chain;
    // Prepending while walking up puts the root first: "/home/user" gives "/", "/home",
    // "/home/user".
    QDir dir = open;
    chain.prepend(dir.absolutePath());
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());

    QTreeWidgetItem *parentItem = nullptr;
    // Each folder is nested in the one before it, so parentItem ends as the open folder's row. The
    // chain holds at least that folder, so the row exists.
    for (const QString &folder : std::as_const(chain)) {
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, displayName(folder));
        item->setIcon(0, openIcon);
        item->setData(0, PathRole, QDir::toNativeSeparators(folder));
        item->setExpanded(true);
        parentItem = item;
    }
    QTreeWidgetItem *openItem = parentItem;

    const QStringList children =
        // Quake 3 keeps its logs in ~/.q3a: folders starting with a dot are listed too.
        open.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &child : children) {
        auto *item = new QTreeWidgetItem(openItem);
        item->setText(0, child);
        item->setIcon(0, closedIcon);
        item->setData(0, PathRole, QDir::toNativeSeparators(open.absoluteFilePath(child)));
    }
    // With the open folder as the current row, pressing Enter straight away lists it again.
    setCurrentItem(openItem);
    scrollToItem(openItem);
}
