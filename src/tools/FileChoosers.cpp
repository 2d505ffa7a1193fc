#include "tools/FileChoosers.h"

#include "config/ConfigStore.h"
#include "config/ProgramPaths.h"
#include "controls/MainControls.h"
#include "controls/SpaceTrim.h"
#include "platform/Platform.h"
#include "tools/DirectoryList.h"
#include "tools/frmBrowseFolders.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

FileChoosers::FileChoosers(QWidget *window, const MainControls &controls, const ConfigStore &store)
    : QObject(window), m_window(window), m_controls(controls), m_store(store)
{
    m_logDialog.title = QStringLiteral("Select Quake 3 Arena Log File");
    m_logDialog.filter = QStringLiteral("Log Files (*.log) |*.log|All Files (*.*)|*.*");
    // The further "*.log" of this dialog: the extension given to a typed name without one.
    m_logDialog.defaultSuffix = QStringLiteral("log");

    const MainControls &c = controls;
    const auto connectButton = [this](QPushButton *button, void (FileChoosers::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    connectButton(c.cmdBrowse2, &FileChoosers::cmdBrowse2_Click);
    connectButton(c.cmdBrowse3, &FileChoosers::cmdBrowse3_Click);
    connectButton(c.cmdBrowse4, &FileChoosers::cmdBrowse4_Click);
    connectButton(c.cmdBrowse5, &FileChoosers::cmdBrowse5_Click);
    connectButton(c.cmdBrsTemplate, &FileChoosers::cmdBrsTemplate_Click);
    connectButton(c.cmdBrowseMaps, &FileChoosers::cmdBrowseMaps_Click);
    connectButton(c.cmdBrsGame, &FileChoosers::cmdBrsGame_Click);
    connectButton(c.cmdBrsGameList, &FileChoosers::cmdBrsGameList_Click);
    connectButton(c.cmdBrowseGameListLoop, &FileChoosers::cmdBrowseGameListLoop_Click);
    connectButton(c.cmdBrowseLastGame, &FileChoosers::cmdBrowseLastGame_Click);
    connectButton(c.cmdBrwsPlayers, &FileChoosers::cmdBrwsPlayers_Click);
    connectButton(c.cmdLogFileBrowse, &FileChoosers::cmdLogFileBrowse_Click);
    connectButton(c.cmdBkgndImageBrowse, &FileChoosers::cmdBkgndImageBrowse_Click);
}

QString FileChoosers::startFolder() const
{
    // Relative paths in the settings start at the program directory, which Open
    // Engine Folder may have changed since the window was built; so do the dialogs.
    return m_store.programDirectory();
}

QString FileChoosers::browseFile(const QString &filter, const QString &currentValue)
{
    // Every use sets the dialog's options anew.
    m_dialog.title.clear();
    m_dialog.defaultSuffix.clear();
    m_dialog.filter = filter;
    m_dialog.startFolder = startFolder();
    const std::optional<QString> chosen = m_dialog.show(m_window);
    return chosen ? *chosen : currentValue;
}

QString FileChoosers::BrowseForTemplate(const QString &extension, const QString &currentValue)
{
    return browseFile(QStringLiteral("Template Files (*.") + extension + QStringLiteral(")|*.") + extension,
                      currentValue);
}

QString FileChoosers::BrowseForFolder(const QString &currentValue)
{
    // The window writes the open folder here on OK only.
    QString chosenFolder = currentValue;
    // A fresh window for every use; closing it unloads it.
    auto window = std::make_unique<frmBrowseFolders>(chosenFolder, m_window);
    // An empty or missing folder leaves the list at the program directory, where
    // relative paths start.
    const QString programDirectory = m_store.programDirectory();
    window->Folders()->setPath(programDirectory);
    if (!currentValue.isEmpty())
        window->Folders()->setPath(programpaths::resolve(programDirectory, currentValue));
    platform::Platform::get().execDialog(window.get());
    window.reset();
    return chosenFolder.isEmpty() ? QString() : chosenFolder;
}

void FileChoosers::browseTemplateInto(QLineEdit *box)
{
    box->setText(BrowseForTemplate(QStringLiteral("htmlt"), spacetrim::trimmed(box->text())));
}

void FileChoosers::browseFolderInto(QLineEdit *box) { box->setText(BrowseForFolder(box->text())); }

void FileChoosers::cmdBrowse2_Click() { browseFolderInto(m_controls.txtSrcPath); }
void FileChoosers::cmdBrowse3_Click() { browseFolderInto(m_controls.txtDestPath); }
void FileChoosers::cmdBrowse4_Click() { browseFolderInto(m_controls.txtDbPath); }
void FileChoosers::cmdBrowse5_Click() { browseTemplateInto(m_controls.txtCustomRankTemplate); }
void FileChoosers::cmdBrsTemplate_Click() { browseTemplateInto(m_controls.txtTemplate); }
void FileChoosers::cmdBrowseMaps_Click() { browseTemplateInto(m_controls.txtMapTemplate); }
void FileChoosers::cmdBrsGame_Click() { browseTemplateInto(m_controls.txtGameTemplate); }
void FileChoosers::cmdBrsGameList_Click() { browseTemplateInto(m_controls.txtGameListTemplate); }
void FileChoosers::cmdBrowseGameListLoop_Click() { browseTemplateInto(m_controls.txtGameListLoopTemplate); }
void FileChoosers::cmdBrowseLastGame_Click() { browseTemplateInto(m_controls.txtLastGameTemplate); }
void FileChoosers::cmdBrwsPlayers_Click() { browseTemplateInto(m_controls.txtPLayerTemplate); }

void FileChoosers::cmdLogFileBrowse_Click()
{
    m_logDialog.startFolder = startFolder();
    if (const std::optional<QString> chosen = m_logDialog.show(m_window))
        m_controls.txtLogFilePath->setText(*chosen);
}

void FileChoosers::cmdBkgndImageBrowse_Click()
{
    QLineEdit *box = m_controls.txtBkgndImage;
    box->setText(browseFile(QStringLiteral("JPEG Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif|All Files (*.*)|*.*"),
                            box->text()));
}
