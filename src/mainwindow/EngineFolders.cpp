/*
 * Moves the running window to another engine folder, chosen in a dialog or from the recent-folders
 * menu; both routes end in openFolder(). That method makes its checks and asks its questions
 * first, and only then points the shared ConfigStore at the new folder and reloads the settings. A
 * failed load puts the old directory back. Success is announced by opened, followed by a status
 * text.
 */
#include "mainwindow/EngineFolders.h"

#include "config/ConfigStore.h"
#include "controls/MainControls.h"
#include "engine/StatsRunner.h"
#include "mainwindow/InterruptedSave.h"
#include "mainwindow/Main.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/SettingsIo.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

EngineFolders::EngineFolders(QWidget *window, const MainControls &controls, ConfigStore &store, SettingsIo *settings,
                             const StatsRunner *engine)
    : QObject(window), m_window(window), m_controls(controls), m_store(store), m_settings(settings), m_engine(engine)
{
    connect(controls.openFolderEntry, &QAction::triggered, this, &EngineFolders::chooseEngineFolder);
    // Another window of the program may have added folders since the last look.
    connect(controls.recentFoldersMenu, &QMenu::aboutToShow, this, &EngineFolders::fillRecentMenu);
    // Filled here too, so the menu has entries before it is first about to show.
    fillRecentMenu();
}

bool EngineFolders::openFolder(const QString &folder)
{
    // Normalised first, so the checks, the store, the recent list and the signal all get the same
    // spelling of the folder.
    const QString directory = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!holdsConfig(directory)) {
        showConfigMissing(m_window, directory);
        return false;
    }
    // Comes before the question about unsaved edits, so nobody settles edits for a switch that is
    // then refused.
    if (m_engine->isBusy()) {
        platform::Platform::get().messageBox(m_window, programinfo::title(),
                                             QStringLiteral("The statistics engine is still running in %1.\n\n"
                                                            "Open another engine folder once it has finished.")
                                                 .arg(QDir::toNativeSeparators(m_store.programDirectory())),
                                             platform::MsgIcon::Information, platform::MsgButtons::Ok);
        return false;
    }
    // The short circuit keeps settleUnsavedEdits() from running while a save is under way.
    if (m_settings->isSaving() || !m_settings->settleUnsavedEdits())
        return false;
    // Asked before anything is read: the file may be the cut-off one.
    if (!interruptedsave::settle(ConfigStore(directory).ConfigFilePath(), m_window))
        return false;
    // LoadConfig() is given no path, so the store is redirected before the call and turned back if
    // it fails.
    const QString previous = m_store.programDirectory();
    m_store.setProgramDirectory(directory);
    if (!m_settings->LoadConfig()) {
        m_store.setProgramDirectory(previous);
        showConfigTooLarge(m_window, directory);
        return false;
    }
    recentfolders::add(directory);
    emit opened(directory);
    emit statusText(QStringLiteral("Ready."));
    return true;
}

void EngineFolders::chooseEngineFolder()
{
    const std::optional<QString> folder =
        platform::Platform::get().chooseFolder(m_window, engineFolderDialogTitle(), m_store.programDirectory());
    if (folder)
        openFolder(*folder);
}

void EngineFolders::fillRecentMenu()
{
    QMenu *menu = m_controls.recentFoldersMenu;
    // Deletes the entries the menu owns, and their connections with them, so repeated filling does
    // not pile them up.
    menu->clear();
    const QStringList folders = recentfolders::available();
    for (int i = 0; i < folders.size(); ++i) {
        // Captions count from 1 and object names from 0: the first folder is "&1 ..." and
        // mnuFileRecent_0.
        const QString folder = folders[i];
        // "&&" keeps an ampersand in a folder name from becoming a mnemonic.
        const QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(
            QDir::toNativeSeparators(folder).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction *entry = menu->addAction(caption);
        entry->setObjectName(QStringLiteral("mnuFileRecent_%1").arg(i));
        connect(entry, &QAction::triggered, this, [this, folder] { openFolder(folder); });
    }
    menu->addSeparator();
    QAction *clearList = menu->addAction(QStringLiteral("Clear List"));
    clearList->setObjectName(QStringLiteral("mnuFileRecentClear"));
    // Looks at the stored list, not the available one, so folders that have lost their
    // configuration can still be cleared.
    clearList->setEnabled(!recentfolders::stored().isEmpty());
    connect(clearList, &QAction::triggered, this, [] { recentfolders::clear(); });
}
