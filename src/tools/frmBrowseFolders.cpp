/*
 * Lets the user pick a folder in a fixed-size modal dialog whose folder list and drive list follow
 * each other. A pick in the drive list is passed to the folder list as a new path, and a path
 * change there moves the drive list to the volume that holds it. OK copies the open folder into
 * the caller's string before the dialog closes, while Cancel leaves that string as it was. The
 * string is held by reference, so it must outlive the dialog.
 */
#include "tools/frmBrowseFolders.h"

#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "tools/DirectoryList.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

// The mounted volume holding a path: the longest root that contains it.
int volumeIndexOf(const QComboBox *drives, const QString &path)
{
    // With absolute roots / and /media/usb, the path /media/usb/maps lies in both; the second wins
    // because its size 10 beats 1. The slash added to the prefix keeps /media/usb2 out of
    // /media/usb. The result is -1 when no root holds the path.
    const QString target = DirectoryList::absoluteFolder(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = DirectoryList::absoluteFolder(drives->itemData(i).toString());
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        const bool inside =
            target.compare(root, Qt::CaseInsensitive) == 0 || target.startsWith(prefix, Qt::CaseInsensitive);
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace

frmBrowseFolders::frmBrowseFolders(QString &chosenFolder, QWidget *parent)
    : QDialog(parent), m_chosenFolder(chosenFolder)
{
    setObjectName(QStringLiteral("frmBrowseFolders"));
    setWindowTitle(QStringLiteral("Select A Directory"));
    setModal(true);
    setFixedSize(twips::size(3525, 3285));
    setFont(fonts::named(fonts::Tahoma, 8.25));

    m_folders = new DirectoryList(this);
    m_folders->setObjectName(QStringLiteral("Folders"));
    m_folders->setGeometry(twips::rect(120, 120, 3255, 2115));
    m_folders->setAccessibleName(QStringLiteral("Folders"));

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("Drives"));
    m_drives->setGeometry(twips::rect(120, 2280, 3255, 315));
    // Else a reader names the list by the drive it shows, then says the drive again.
    m_drives->setAccessibleName(QStringLiteral("Drive"));
    // The text is for display; the untouched root travels as item data, which driveChosen and
    // volumeIndexOf read back.
    for (const QString &root : platform::Platform::get().drives())
        m_drives->addItem(QDir::toNativeSeparators(root), root);

    const QFont buttonFont = fonts::named(fonts::Copperplate, 9, 300);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twips::rect(2400, 2760, 975, 375));
    m_ok->setFont(buttonFont);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(twips::rect(1320, 2760, 975, 375));
    m_cancel->setFont(buttonFont);

    setTabOrder(m_folders, m_drives);
    setTabOrder(m_drives, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &frmBrowseFolders::confirmAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &frmBrowseFolders::cancelAndClose);
    // Only the user's pick is a drive change; code that sets the list is not.
    connect(m_drives, &QComboBox::activated, this, &frmBrowseFolders::driveChosen);
    connect(m_folders, &DirectoryList::pathChanged, this, &frmBrowseFolders::showDriveOfFolder);
    // Must come after the drive list is filled, since it looks for the start folder among its
    // items.
    showDriveOfFolder();
}

void frmBrowseFolders::confirmAndClose()
{
    m_chosenFolder = m_folders->path();
    accept();
}

void frmBrowseFolders::cancelAndClose() { reject(); }

void frmBrowseFolders::driveChosen()
{
    const QString root = m_drives->currentData().toString();
    QString error;
    if (!m_folders->setPath(root, &error)) {
        platform::Platform::get().messageBox(this, QStringLiteral("Drive Error"), error, platform::MsgIcon::Critical,
                                             platform::MsgButtons::Ok);
        // Puts the list back on the volume of the folder the directory list reports, so it does
        // not keep showing a drive that failed to open.
        showDriveOfFolder();
    }
}

void frmBrowseFolders::showDriveOfFolder()
{
    // Keeps the index change silent until this method returns. An index of -1 leaves no drive
    // selected.
    const QSignalBlocker quiet(m_drives);
    m_drives->setCurrentIndex(volumeIndexOf(m_drives, m_folders->path()));
}
