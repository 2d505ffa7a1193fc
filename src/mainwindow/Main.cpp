#include "mainwindow/Main.h"

#include "config/ConfigStore.h"
#include "mainwindow/InterruptedSave.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

CommandLine ParseCommandLine(const QStringList &arguments, const QString &executableFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the settings of the Scorekeep statistics engine and runs it."));
    // Without Qt's --help-all: its window-system options cannot be read here, before
    // the window system starts.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QStringLiteral("The engine's folder, holding scorekeep.cfg (default: the program's own folder)."),
        QStringLiteral("[folder]"));

    CommandLine line;
    const bool parsed = parser.parse(arguments);
    const QStringList folders = parser.positionalArguments();
    if (!parsed || folders.size() > 1) {
        line.action = CommandLine::Action::Usage;
        const QString reason = parsed ? QStringLiteral("Only one folder can be given.") : parser.errorText();
        line.text = reason + QLatin1Char('\n') + parser.helpText();
        return line;
    }
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                    + QLatin1Char('\n');
        return line;
    }
    const QString folder = folders.isEmpty() ? executableFolder : folders.constFirst();
    line.programDirectory = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return line;
}

std::unique_ptr<frmMain> Main(const QString &programDirectory)
{
    const QString configName = QStringLiteral("scorekeep.cfg");
    // A directory of that name is no configuration file.
    if (!QFileInfo(ConfigStore(programDirectory).ConfigFilePath()).isFile()) {
        // The folder stands on a line of its own: inside the sentence the box would
        // break a long path after its first separator.
        const QString text = QStringLiteral("The Scorekeep Configuration file was not found!") + QStringLiteral("\r\n")
                             + QStringLiteral("Please reinstall this software or restore a copy of ") + configName
                             + QStringLiteral(" to") + QStringLiteral("\r\n")
                             + QDir::toNativeSeparators(programDirectory) + QStringLiteral("\r\n")
                             + QStringLiteral("\r\n")
                             + QStringLiteral("If you need additional help, please see SETUP.TXT.");
        platform::Platform::get().messageBox(nullptr, configName + QStringLiteral(" Not Found"), text,
                                             platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return nullptr;
    }
    // Asked before anything is read: the file may be the cut-off one.
    if (!interruptedsave::settle(ConfigStore(programDirectory).ConfigFilePath()))
        return nullptr;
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
