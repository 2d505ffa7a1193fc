/*
 * Answers two File menu actions on the config file: one compares its bytes on disk with those a
 * save would write, the other runs the previous versions dialog. The window's contents are reached
 * through the callbacks in m_functions.
 */
#include "tools/FileVersions.h"

#include "config/ConfigStore.h"
#include "controls/MainControls.h"
#include "platform/Platform.h"
#include "tools/ChangesDialog.h"

#include <QAction>

FileVersions::FileVersions(QWidget *window, const MainControls &controls, const ConfigStore &store, Window functions)
    : QObject(window), m_window(window), m_store(store), m_functions(std::move(functions))
{
    connect(controls.fileShowChanges, &QAction::triggered, this, &FileVersions::showPendingChanges);
    connect(controls.filePreviousVersions, &QAction::triggered, this, &FileVersions::showPreviousVersions);
}

void FileVersions::showPendingChanges()
{
    // Both callbacks run at each trigger, so the comparison shows the state of that moment.
    ChangesDialog::showChanges(m_window, {m_functions.file.diskBytes(), m_functions.bytesToSave(),
                                          QStringLiteral("On Disk"), QStringLiteral("After Save"),
                                          m_store.ConfigFilePath(), QStringLiteral("What Save would write to %1.")});
}

void FileVersions::showPreviousVersions()
{
    PreviousVersions dialog(m_window, m_store.ConfigFilePath(), m_functions.file);
    // Connected before the dialog runs, so its status messages are passed on while it is open.
    connect(&dialog, &PreviousVersions::statusText, this, &FileVersions::statusText);
    platform::Platform::get().execDialog(&dialog);
}
