#pragma once

#include "config/SaveHistory.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Previous Versions - <file>": the contents the saves of one configuration
// replaced, newest first, to compare with the file or to take back.
class PreviousVersions : public QDialog {
    Q_OBJECT
public:
    struct Window {
        std::function<QByteArray()> diskBytes;
        // Into the window as unsaved edits; the file stays until Save.
        std::function<void(const QByteArray &)> restore;
    };
    PreviousVersions(QWidget *parent, const QString &configPath, Window window);

    QTreeWidget *versionList() const { return m_versionList; }
    QPushButton *showChangesButton() const { return m_showChanges; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *deleteAllButton() const { return m_deleteAll; }

    void showChosenVersionChanges();
    void restoreChosenVersion();
    void deleteAllVersions();

signals:
    void statusText(const QString &text);

private:
    void fillList();
    void updateButtons();
    // The chosen entry's bytes; false, having said why, when it cannot be read.
    bool chosenBytes(savehistory::Entry *entry, QByteArray *bytes);

    QString m_configPath;
    Window m_window;
    QList<savehistory::Entry> m_entries;
    QTreeWidget *m_versionList;
    QLabel *m_noVersions;
    QPushButton *m_showChanges;
    QPushButton *m_restore;
    QPushButton *m_deleteAll;
};
