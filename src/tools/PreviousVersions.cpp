/*
 * Lists the kept versions of one configuration file and lets the user compare one with the file on
 * disk, hand it back to the window, or delete them all. fillList loads the entries and builds one
 * row for each in the same order, so a row's position is also its index in m_entries; the other
 * methods rely on that. Comparing and restoring both fetch their bytes through chosenBytes, which
 * reports a failed read itself. The dialog does not write the configuration: restoring only passes
 * bytes to the window's callback.
 */
#include "tools/PreviousVersions.h"

#include "config/KeyChanges.h"
#include "platform/Platform.h"
#include "tools/ChangesDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The rows and the messages both use this text, so a version named in a message can be found in
// the list by its time.
QString timeText(const savehistory::Entry &entry)
{
    return entry.kept.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

PreviousVersions::PreviousVersions(QWidget *parent, const QString &configPath, Window window)
    : QDialog(parent), m_configPath(configPath), m_window(std::move(window))
{
    setObjectName(QStringLiteral("frmPreviousVersions"));
    setWindowTitle(QStringLiteral("Previous Versions - %1").arg(QDir::toNativeSeparators(configPath)));
    setModal(true);
    resize(620, 400);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("The file as each save found it, before writing over it. Restore "
                                            "puts a version into the window; the file changes when you save."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_versionList = new QTreeWidget(this);
    m_versionList->setObjectName(QStringLiteral("lvwVersions"));
    m_versionList->setRootIsDecorated(false);
    m_versionList->setUniformRowHeights(true);
    // Sizes and counts right under their headings, not at the far edge.
    m_versionList->header()->setStretchLastSection(false);
    m_versionList->setHeaderLabels(
        {QStringLiteral("Date and Time"), QStringLiteral("Size"), QStringLiteral("Keys Changed")});
    layout->addWidget(m_versionList, 1);
    // The list and this label share the same stretch in the layout. fillList shows exactly one of
    // them, and that one takes the whole space.
    m_noVersions = new QLabel(QStringLiteral("No previous versions."), this);
    m_noVersions->setObjectName(QStringLiteral("lblNoVersions"));
    m_noVersions->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noVersions, 1);

    auto *buttons = new QDialogButtonBox(this);
    // The three action buttons neither accept nor reject the dialog by their role; each acts only
    // through its own connection below.
    m_showChanges = buttons->addButton(QStringLiteral("S&how Changes"), QDialogButtonBox::ActionRole);
    m_showChanges->setObjectName(QStringLiteral("cmdVersionChanges"));
    m_restore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::ActionRole);
    m_restore->setObjectName(QStringLiteral("cmdVersionRestore"));
    m_deleteAll = buttons->addButton(QStringLiteral("&Delete All"), QDialogButtonBox::ActionRole);
    m_deleteAll->setObjectName(QStringLiteral("cmdVersionsDelete"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("cmdVersionsClose"));
    layout->addWidget(buttons);

    connect(m_showChanges, &QPushButton::clicked, this, &PreviousVersions::showChosenVersionChanges);
    connect(m_restore, &QPushButton::clicked, this, &PreviousVersions::restoreChosenVersion);
    connect(m_deleteAll, &QPushButton::clicked, this, &PreviousVersions::deleteAllVersions);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_versionList, &QTreeWidget::currentItemChanged, this, &PreviousVersions::updateButtons);
    connect(m_versionList, &QTreeWidget::itemActivated, this, &PreviousVersions::showChosenVersionChanges);
    // This comes last because filling the list also shows or hides the label and switches the
    // buttons, which must exist by then.
    fillList();
}

void PreviousVersions::fillList()
{
    m_versionList->clear();
    m_entries = savehistory::entries(m_configPath);
    // Read once before the loop, so that the counts of all rows compare against the same contents.
    const QByteArray now = m_window.diskBytes();
    const QLocale locale;
    QList<QTreeWidgetItem *> rows;
    for (const savehistory::Entry &entry : m_entries) {
        QByteArray bytes;
        // The count is the number of changes between the disk contents and this version. A version
        // that cannot be read still gets its row, since leaving it out would shift the later rows
        // away from their entries.
        const QString changed = savehistory::read(entry, &bytes)
                                    ? QString::number(keychanges::between(now, bytes).size())
                                    : QStringLiteral("unreadable");
        auto *row = new QTreeWidgetItem(
            QStringList{timeText(entry), QStringLiteral("%1 bytes").arg(locale.toString(entry.size)), changed});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        rows << row;
    }
    m_versionList->addTopLevelItems(rows);
    for (int column = 0; column < 3; ++column)
        m_versionList->resizeColumnToContents(column);
    m_versionList->setVisible(!rows.isEmpty());
    m_noVersions->setVisible(rows.isEmpty());
    if (!rows.isEmpty())
        m_versionList->setCurrentItem(rows.first());
    // An empty list makes no row current, so the buttons cannot depend on that signal alone; this
    // call settles them in both cases.
    updateButtons();
}

void PreviousVersions::updateButtons()
{
    const bool chosen = m_versionList->currentItem() != nullptr;
    m_showChanges->setEnabled(chosen);
    m_restore->setEnabled(chosen);
    m_deleteAll->setEnabled(!m_entries.isEmpty());
}

bool PreviousVersions::chosenBytes(savehistory::Entry *entry, QByteArray *bytes)
{
    // Without a current item the index is -1, and the check below turns that into a quiet false.
    const int row = m_versionList->indexOfTopLevelItem(m_versionList->currentItem());
    if (row < 0 || row >= m_entries.size())
        return false;
    *entry = m_entries[row];
    // By now the entry is filled in, so the message can name its time even though the bytes were
    // not read.
    QString reason;
    if (savehistory::read(*entry, bytes, &reason))
        return true;
    // Both values go in with a single arg call, so a percent sign inside the reason is not
    // mistaken for a place marker.
    platform::Platform::get().messageBox(
        this, windowTitle(), QStringLiteral("The version of %1 could not be read:\n\n%2").arg(timeText(*entry), reason),
        platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    return false;
}

void PreviousVersions::showChosenVersionChanges()
{
    savehistory::Entry entry;
    QByteArray bytes;
    if (!chosenBytes(&entry, &bytes))
        return;
    // The two-value arg call does not look again at what it has inserted, so the "%1" given as
    // second value survives. For a version of 2024-05-01 10:00:00 the text becomes "What restoring
    // the version of 2024-05-01 10:00:00 would change in %1."
    ChangesDialog::showChanges(this, {m_window.diskBytes(), bytes, QStringLiteral("On Disk"),
                                      QStringLiteral("Previous Version"), m_configPath,
                                      QStringLiteral("What restoring the version of %1 would change in %2.")
                                          .arg(timeText(entry), QStringLiteral("%1"))});
}

void PreviousVersions::restoreChosenVersion()
{
    savehistory::Entry entry;
    QByteArray bytes;
    if (!chosenBytes(&entry, &bytes))
        return;
    // Reached only with bytes that were read; after a failed read the dialog stays open and the
    // window keeps its contents.
    m_window.restore(bytes);
    emit statusText(QStringLiteral("Previous Version Restored (not saved yet)."));
    accept();
}

void PreviousVersions::deleteAllVersions()
{
    const platform::MsgAnswer answer = platform::Platform::get().messageBox(
        this, QStringLiteral("Delete All"),
        (m_entries.size() == 1 ? QStringLiteral("Delete the previous version of %2?")
                               : QStringLiteral("Delete all %1 previous versions of %2?"))
                .arg(m_entries.size())
                .arg(QDir::toNativeSeparators(m_configPath))
            + QStringLiteral(" The file itself stays as it is."),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    // Any answer other than Yes leaves the versions alone.
    if (answer != platform::MsgAnswer::Yes)
        return;
    QString reason;
    if (!savehistory::removeAll(m_configPath, &reason))
        platform::Platform::get().messageBox(this, windowTitle(), reason, platform::MsgIcon::Critical,
                                             platform::MsgButtons::Ok);
    // The list is filled again after a failure too, so it shows whatever versions are still there.
    fillList();
}
