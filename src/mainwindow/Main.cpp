#include "mainwindow/Main.h"

#include "config/ConfigStore.h"
#include "mainwindow/InterruptedSave.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "platform/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString ConfigName = QStringLiteral("scorekeep.cfg");

QString missingTitle() { return ConfigName + QStringLiteral(" Not Found"); }

QString missingText(const QString &programDirectory)
{
    // The folders stand on lines of their own: inside the sentence the box would
    // break a long path after its first separator.
    const QString newLine = QStringLiteral("\r\n");
    QString text = QStringLiteral("The Scorekeep Configuration file was not found!") + newLine
                   + QStringLiteral("Please reinstall this software or restore a copy of ") + ConfigName
                   + QStringLiteral(" to") + newLine + QDir::toNativeSeparators(programDirectory) + newLine + newLine;
    const QString guide = programpaths::guideFile(programDirectory, QStringLiteral("SETUP.TXT"));
    if (guide.isEmpty())
        return text + QStringLiteral("If you need additional help, please see SETUP.TXT.");
    return text + QStringLiteral("If you need additional help, please see") + newLine + QDir::toNativeSeparators(guide);
}

// The missing-file box of start-up: OK ends the program, Choose Folder asks for
// the engine folder. The folder chosen that holds the file, or empty for OK.
std::optional<QString> askForEngineFolder(QString programDirectory)
{
    platform::Platform &desktop = platform::Platform::get();
    const QStringList choices{QStringLiteral("OK"), QStringLiteral("Choose Folder...")};
    while (desktop.choiceBox(nullptr, missingTitle(), missingText(programDirectory), platform::MsgIcon::Critical,
                             choices, 0, 0)
           == 1) {
        const QString start = QFileInfo(programDirectory).isDir() ? programDirectory : QDir::homePath();
        const std::optional<QString> chosen = desktop.chooseFolder(nullptr, engineFolderDialogTitle(), start);
        if (!chosen)
            continue;
        programDirectory = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
        if (holdsConfig(programDirectory))
            return programDirectory;
    }
    return std::nullopt;
}

} // namespace

QString engineFolderDialogTitle() { return QStringLiteral("Open Engine Folder"); }

bool holdsConfig(const QString &programDirectory)
{
    // A directory of that name is no configuration file.
    return QFileInfo(ConfigStore(programDirectory).ConfigFilePath()).isFile();
}

void showConfigMissing(QWidget *parent, const QString &programDirectory)
{
    platform::Platform::get().messageBox(parent, missingTitle(), missingText(programDirectory),
                                         platform::MsgIcon::Critical, platform::MsgButtons::Ok);
}

void showConfigTooLarge(QWidget *parent, const QString &programDirectory)
{
    // Larger than any configuration, or more than the memory holds: refused whole.
    const QString path = QDir::toNativeSeparators(ConfigStore(programDirectory).ConfigFilePath());
    const QString text = QStringLiteral("The Scorekeep Configuration file %1 (%2 bytes) is too large to be read "
                                        "into memory. Nothing has been changed.")
                             .arg(path)
                             .arg(QFileInfo(path).size());
    platform::Platform::get().messageBox(parent, ConfigName + QStringLiteral(" Too Large"), text,
                                         platform::MsgIcon::Critical, platform::MsgButtons::Ok);
}

std::unique_ptr<frmMain> Main(const QString &programDirectory, bool useRecent)
{
    QString folder = programDirectory;
    if (!holdsConfig(folder) && useRecent) {
        const QStringList recent = recentfolders::available();
        if (!recent.isEmpty())
            folder = recent.constFirst();
    }
    if (!holdsConfig(folder)) {
        const std::optional<QString> chosen = askForEngineFolder(folder);
        if (!chosen)
            return nullptr;
        folder = *chosen;
    }
    // Asked before anything is read: the file may be the cut-off one.
    if (!interruptedsave::settle(ConfigStore(folder).ConfigFilePath()))
        return nullptr;
    auto window = std::make_unique<frmMain>(folder);
    if (!window->loadWindow()) {
        showConfigTooLarge(nullptr, folder);
        return nullptr;
    }
    recentfolders::add(folder);
    window->show();
    return window;
}
