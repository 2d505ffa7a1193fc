#include "mainwindow/EngineFolders.h"

#include "mainwindow/Main.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"

#include <QAction>
#include <QDir>
#include <QMenu>

EngineFolders::EngineFolders(frmMain *window) : QObject(window), m_window(window)
{
    const MainControls &c = window->controls();
    connect(c.mnuFileOpen, &QAction::triggered, this, &EngineFolders::mnuFileOpen_Click);
    // Another window of the program may have added folders since the last look.
    connect(c.mnuFileRecent, &QMenu::aboutToShow, this, &EngineFolders::fillRecentMenu);
    fillRecentMenu();
}

void EngineFolders::mnuFileOpen_Click()
{
    const std::optional<QString> folder =
        platform::Platform::get().chooseFolder(m_window, engineFolderDialogTitle(), m_window->programDirectory());
    if (folder)
        m_window->openEngineFolder(*folder);
}

void EngineFolders::fillRecentMenu()
{
    QMenu *menu = m_window->controls().mnuFileRecent;
    menu->clear();
    const QStringList folders = recentfolders::available();
    for (int i = 0; i < folders.size(); ++i) {
        const QString folder = folders[i];
        // "&&" keeps an ampersand in a folder name from becoming a mnemonic.
        const QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(
            QDir::toNativeSeparators(folder).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction *entry = menu->addAction(caption);
        entry->setObjectName(QStringLiteral("mnuFileRecent_%1").arg(i));
        connect(entry, &QAction::triggered, m_window, [this, folder] { m_window->openEngineFolder(folder); });
    }
    menu->addSeparator();
    QAction *clearList = menu->addAction(QStringLiteral("Clear List"));
    clearList->setObjectName(QStringLiteral("mnuFileRecentClear"));
    clearList->setEnabled(!recentfolders::stored().isEmpty());
    connect(clearList, &QAction::triggered, this, [] { recentfolders::clear(); });
}
