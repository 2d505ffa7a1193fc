#pragma once

#include <QString>
#include <QTreeWidget>

// A directory list: the folders from the drive's root down to the open folder,
// then the folders inside it, hidden ones too. Double-clicking a folder, or Enter
// on it, opens it; Backspace opens the parent folder.
class DirectoryList : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int PathRole = Qt::UserRole;

    explicit DirectoryList(QWidget *parent = nullptr);

    // The open folder, absolute, in native separators.
    QString path() const { return m_path; }
    // Opens a folder, relative ones from the process's current directory. When it
    // cannot be opened nothing changes, false is returned and *error says why.
    bool setPath(const QString &path, QString *error = nullptr);

    // The row showing a folder, or nullptr.
    QTreeWidgetItem *itemForPath(const QString &path) const;

    // A folder as absolute and clean, in "/" separators; relative ones from the
    // process's current directory.
    static QString absoluteFolder(const QString &path);

signals:
    void pathChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The nesting alone shows the tree; there is nothing to expand or collapse.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}

private:
    void rebuild();

    QString m_path;
};
