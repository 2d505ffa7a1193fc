/*
 * Ties the Help menu's entries to their handlers and carries them out through the platform layer.
 * The web entries build an address and pass it to OpenUrl(), which reports nothing back. The
 * quick-start guide goes to an editor instead, with a message box when that does not work.
 */
#include "help/HelpMenu.h"

#include "config/ConfigStore.h"
#include "controls/MainControls.h"
#include "help/WebLinks.h"
#include "help/frmAbout.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"
#include "platform/ProgramPaths.h"

#include <QAction>
#include <QDir>

// The window becomes the parent and so owns this object. The store is held by reference and must
// outlive it, while controls is used only during construction.
HelpMenu::HelpMenu(QWidget *window, const MainControls &controls, const ConfigStore &store)
    : QObject(window), m_window(window), m_store(store)
{
    const MainControls &c = controls;
    // With this as the context object, Qt drops the connections when the HelpMenu is destroyed.
    const auto hook = [this](QAction *entry, void (HelpMenu::*handler)()) {
        connect(entry, &QAction::triggered, this, handler);
    };
    hook(c.quickStartEntry, &HelpMenu::openQuickStart);
    hook(c.updateCheckEntry, &HelpMenu::checkForUpdate);
    hook(c.feedbackEntry, &HelpMenu::sendFeedback);
    hook(c.bugReportEntry, &HelpMenu::reportBug);
    hook(c.makerSiteEntry, &HelpMenu::openMakerSite);
    hook(c.engineSiteEntry, &HelpMenu::openEngineSite);
    hook(c.aboutEntry, &HelpMenu::showAbout);
}

void HelpMenu::OpenUrl(const QString &address) { platform::Platform::get().openUrl(address); }

QString HelpMenu::quickStartPath() const
{
    const QString name = QStringLiteral("quickstart.txt");
    const QString found = programpaths::guideFile(m_store.programDirectory(), name);
    // When no guide is found, the plain path in the program directory is returned, so that the
    // message in openQuickStart() still has a place to name.
    return found.isEmpty() ? QDir(m_store.programDirectory()).filePath(name) : found;
}

void HelpMenu::openQuickStart()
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

void HelpMenu::checkForUpdate() { OpenUrl(weblinks::updateCheck(programinfo::Major, programinfo::Minor)); }

void HelpMenu::sendFeedback() { OpenUrl(weblinks::feedback()); }

void HelpMenu::reportBug() { OpenUrl(weblinks::bugReport()); }

void HelpMenu::openMakerSite() { OpenUrl(weblinks::makerHome()); }

void HelpMenu::openEngineSite() { OpenUrl(weblinks::engineHome()); }

void HelpMenu::showAbout()
{
    // Lives on the stack, so each opening builds a new box with its credits back at the start.
    frmAbout about(m_window);
    platform::Platform::get().execDialog(&about);
}
