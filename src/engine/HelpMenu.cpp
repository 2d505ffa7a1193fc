/*
 * Turns clicks on the help entries, and on the print entry, into calls on the platform layer. The
 * constructor ties each action to one handler. The web handlers take an address from weblinks and
 * pass it to OpenUrl, while the guide and the print handlers work on a local file and show a box
 * with its path when the platform reports failure.
 */
#include "engine/HelpMenu.h"

#include "engine/WebLinks.h"
#include "engine/frmAbout.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The window becomes the parent, so Qt deletes this object along with it.
HelpMenu::HelpMenu(frmMain *window) : QObject(window), m_window(window)
{
    const MainControls &c = window->controls();
    // The handlers take no parameters, so the checked flag that triggered carries is dropped.
    const auto hook = [this](QAction *entry, void (HelpMenu::*handler)()) {
        connect(entry, &QAction::triggered, this, handler);
    };
    hook(c.mnuHelpQuickStart, &HelpMenu::mnuHelpQuickStart_Click);
    hook(c.mnuHelpUpdate, &HelpMenu::mnuHelpUpdate_Click);
    hook(c.mnuHelpFeedback, &HelpMenu::mnuHelpFeedback_Click);
    hook(c.mnuHelpBugs, &HelpMenu::mnuHelpBugs_Click);
    hook(c.mnuHelpLudomark, &HelpMenu::mnuHelpLudomark_Click);
    hook(c.mnuHelpScorekeepHome, &HelpMenu::mnuHelpScorekeepHome_Click);
    hook(c.mnuHelpAbout, &HelpMenu::mnuHelpAbout_Click);
    hook(c.mnuFilePrint, &HelpMenu::mnuFilePrint_Click);
}

void HelpMenu::OpenUrl(const QString &address) { platform::Platform::get().openUrl(address); }

QString HelpMenu::quickStartPath() const
{
    const QString name = QStringLiteral("quickstart.txt");
    const QString inProgramDirectory = QDir(m_window->programDirectory()).filePath(name);
    // Started on an engine folder, the guide lies beside the executable, or in the
    // documentation folder of an installed program.
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    // The first match wins, so a guide in the program directory hides one beside the executable.
    for (const QString &path : {inProgramDirectory, executableFolder.filePath(name),
                                executableFolder.filePath(QStringLiteral(RP_DOC_FROM_BIN "/") + name)}) {
        // A folder of that name does not count. Cleaning folds a step upward in the path, so
        // bin/../doc/quickstart.txt becomes doc/quickstart.txt.
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    // With no guide anywhere the path is still not empty, so the caller has something to try and
    // to name in its box.
    return inProgramDirectory;
}

void HelpMenu::mnuHelpQuickStart_Click()
{
    const QString path = quickStartPath();
    if (platform::Platform::get().openInEditor(path))
        return;
    platform::Platform::get().messageBox(
        m_window, programinfo::title(),
        QStringLiteral("The Quick Start Guide could not be opened:\n\n%1\n\n"
                       "Set up a default program for text files, or open the guide in a text editor yourself.")
            .arg(QDir::toNativeSeparators(path)),
        platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}

void HelpMenu::mnuHelpUpdate_Click() { OpenUrl(weblinks::updateCheck(programinfo::Major, programinfo::Minor)); }

void HelpMenu::mnuHelpFeedback_Click() { OpenUrl(weblinks::feedback()); }

void HelpMenu::mnuHelpBugs_Click() { OpenUrl(weblinks::bugReport()); }

void HelpMenu::mnuHelpLudomark_Click() { OpenUrl(weblinks::makerHome()); }

void HelpMenu::mnuHelpScorekeepHome_Click() { OpenUrl(weblinks::engineHome()); }

void HelpMenu::mnuHelpAbout_Click()
{
    // The box lives on the stack and is gone when the handler returns, so nothing may keep a
    // pointer to it.
    frmAbout about(m_window);
    platform::Platform::get().execDialog(&about);
}

void HelpMenu::mnuFilePrint_Click()
{
    // A save that reports false ends the command here, or an older file would be printed in place
    // of the settings on screen.
    if (!m_window->settingsIo()->cmdSave_Click())
        return;
    const QString path = m_window->store().ConfigFilePath();
    if (platform::Platform::get().printFile(path))
        return;
    platform::Platform::get().messageBox(
        m_window, programinfo::title(),
        QStringLiteral("The configuration file could not be printed:\n\n%1\n\n"
                       "Check that a printer is set up and that the lp command is installed.")
            .arg(QDir::toNativeSeparators(path)),
        platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}
