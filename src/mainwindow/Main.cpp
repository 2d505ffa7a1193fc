#include "mainwindow/Main.h"

#include "config/ConfigStore.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<frmMain> Main(const QString &programDirectory)
{
    const QString configName = QStringLiteral("scorekeep.cfg");
    // A directory of that name is no configuration file.
    if (!QFileInfo(ConfigStore(programDirectory).ConfigFilePath()).isFile()) {
        const QString text = QStringLiteral("The Scorekeep Configuration file was not found!") + QStringLiteral("\r\n")
                             + QStringLiteral("Please reinstall this software or restore a copy of ") + configName
                             + QStringLiteral(" to ") + QDir::toNativeSeparators(programDirectory)
                             + QStringLiteral("\r\n") + QStringLiteral("\r\n")
                             + QStringLiteral("If you need additional help, please see SETUP.TXT.");
        platform::Platform::get().messageBox(nullptr, configName + QStringLiteral(" Not Found"), text,
                                             platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return nullptr;
    }
    auto window = std::make_unique<frmMain>(programDirectory);
    if (!window->Form_Load()) {
        // Larger than any configuration, or more than the memory holds: refused whole.
        const QString path = QDir::toNativeSeparators(ConfigStore(programDirectory).ConfigFilePath());
        const QString text = QStringLiteral("The Scorekeep Configuration file %1 (%2 bytes) is too large to be read "
                                            "into memory. Nothing has been changed.")
                                 .arg(path)
                                 .arg(QFileInfo(path).size());
        platform::Platform::get().messageBox(nullptr, configName + QStringLiteral(" Too Large"), text,
                                             platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return nullptr;
    }
    window->show();
    return window;
}
