#pragma once

#include <QDialog>
#include <QString>

class DirectoryList;
class QComboBox;
class QPushButton;

// The folder window: a directory list, a drive list, OK and Cancel. It carries the
// chosen folder out through the text it is given; OK writes the open folder there.
class frmBrowseFolders : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowseFolders(QString &chosenFolder, QWidget *parent = nullptr);

    DirectoryList *Folders() const { return m_folders; }
    QComboBox *driveList() const { return m_drives; }

    void confirmAndClose();
    void cancelAndClose();
    void driveChosen();

private:
    // Shows in the drive list the volume that holds the open folder.
    void showDriveOfFolder();

    QString &m_chosenFolder;
    DirectoryList *m_folders;
    QComboBox *m_drives;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
