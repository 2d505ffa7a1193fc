/*
 * Saves the settings and then sends the configuration file to the printer. The save callback must
 * come first, and its false ends the command without a box; a failure to print shows one with the
 * file's path.
 */
#include "engine/PrintCommand.h"

#include "config/ConfigStore.h"
#include "controls/MainControls.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QDir>
#include <QWidget>

#include <utility>

// The store is held by reference and must outlive this object; controls serve the connection
// alone. An empty save function would throw when the entry is triggered.
PrintCommand::PrintCommand(QWidget *window, const MainControls &controls, const ConfigStore &store,
                           std::function<bool()> save)
    : QObject(window), m_window(window), m_store(store), m_save(std::move(save))
{
    connect(controls.printEntry, &QAction::triggered, this, &PrintCommand::printSettings);
}

void PrintCommand::printSettings()
{
    // What is printed is the file as saved, never controls the file does not hold yet.
    if (!m_save())
        return;
    const QString path = m_store.ConfigFilePath();
    if (platform::Platform::get().printFile(path))
        return;
    platform::Platform::get().messageBox(
        m_window, programinfo::title(),
        QStringLiteral("The configuration file could not be printed:\n\n%1\n\n"
                       "Check that a printer is set up and that the lp command is installed.")
            .arg(QDir::toNativeSeparators(path)),
        platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}
