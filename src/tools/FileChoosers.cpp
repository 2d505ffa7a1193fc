/*
 * Connects the browse buttons to slots that run a dialog and put the result into the matching text
 * box. Template and image files go through browseFile, which sets up m_dialog for each use; log
 * files use m_logDialog, whose title, filter and suffix are set once in the constructor. Folders
 * come from a frmBrowseFolders window built for each call. The choosers return the current value
 * after a cancel, so their callers can write the result back without checking; only the log
 * chooser reports a cancel as no value.
 */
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

// The controls and the store are kept by reference, so both must outlive this object.
FileChoosers::FileChoosers(QWidget *window, const MainControls &controls, const ConfigStore &store)
    : QObject(window), m_window(window), m_controls(controls), m_store(store)
{
    m_logDialog.title = QStringLiteral("Select Quake 3 Arena Log File");
    m_logDialog.filter = QStringLiteral("Log Files (*.log) |*.log|All Files (*.*)|*.*");
    // The further "*.log" of this dialog: the extension given to a typed name without one.
    m_logDialog.defaultSuffix = QStringLiteral("log");

    const MainControls &c = controls;
    // Takes handlers without parameters, which is why each button has a small slot of its own
    // below.
    const auto connectButton = [this](QPushButton *button, void (FileChoosers::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    connectButton(c.templateFolderBrowse, &FileChoosers::browseTemplateFolder);
    connectButton(c.outputFolderBrowse, &FileChoosers::browseOutputFolder);
    connectButton(c.databaseFolderBrowse, &FileChoosers::browseDatabaseFolder);
    connectButton(c.customRankTemplateBrowse, &FileChoosers::browseCustomRankTemplate);
    connectButton(c.mainTemplateBrowse, &FileChoosers::browseMainTemplate);
    connectButton(c.mapTemplateBrowse, &FileChoosers::browseMapTemplate);
    connectButton(c.gameTemplateBrowse, &FileChoosers::browseGameTemplate);
    connectButton(c.gameListTemplateBrowse, &FileChoosers::browseGameListTemplate);
    connectButton(c.gameListLoopTemplateBrowse, &FileChoosers::browseGameListLoopTemplate);
    connectButton(c.lastGameTemplateBrowse, &FileChoosers::browseLastGameTemplate);
    connectButton(c.playerTemplateBrowse, &FileChoosers::browsePlayerTemplate);
    connectButton(c.logFileBrowse, &FileChoosers::browseLogFile);
    connectButton(c.backgroundImageBrowse, &FileChoosers::browseBackgroundImage);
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
    // CDialog() hands out this same object, so a title or suffix set through it would otherwise
    // carry over into this use.
    m_dialog.defaultSuffix.clear();
    m_dialog.filter = filter;
    m_dialog.startFolder = startFolder();
    const std::optional<QString> chosen = m_dialog.show(m_window);
    // currentValue serves only as the answer after a cancel; it does not choose the folder the
    // dialog opens in.
    return chosen ? *chosen : currentValue;
}

QString FileChoosers::BrowseForTemplate(const QString &extension, const QString &currentValue)
{
    // The extension comes without its dot: "htmlt" gives "Template Files (*.htmlt)|*.htmlt".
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
    // This first call is the fallback. If the second fails, setPath leaves the list as it was,
    // still at the program directory.
    window->Folders()->setPath(programDirectory);
    if (!currentValue.isEmpty())
        window->Folders()->setPath(programpaths::resolve(programDirectory, currentValue));
    // The outcome is read from chosenFolder, not from the dialog's return value. It started as
    // currentValue, so closing the window without OK returns that.
    platform::Platform::get().execDialog(window.get());
    // The window goes before chosenFolder does, since it writes into that variable.
    window.reset();
    return chosenFolder.isEmpty() ? QString() : chosenFolder;
}

void FileChoosers::browseTemplateInto(QLineEdit *box)
{
    // The text is trimmed before the dialog opens, so even a cancel leaves the trimmed text in the
    // box.
    box->setText(BrowseForTemplate(QStringLiteral("htmlt"), spacetrim::trimmed(box->text())));
}

// Unlike template names, the folder text is passed on untrimmed, so a cancel puts back exactly
// what was there.
void FileChoosers::browseFolderInto(QLineEdit *box) { box->setText(BrowseForFolder(box->text())); }

// These slots differ only in the box they name; the box both supplies the current value and
// receives the result.
void FileChoosers::browseTemplateFolder() { browseFolderInto(m_controls.templateFolderBox); }
void FileChoosers::browseOutputFolder() { browseFolderInto(m_controls.outputFolderBox); }
void FileChoosers::browseDatabaseFolder() { browseFolderInto(m_controls.databaseFolderBox); }
void FileChoosers::browseCustomRankTemplate() { browseTemplateInto(m_controls.customRankTemplateBox); }
void FileChoosers::browseMainTemplate() { browseTemplateInto(m_controls.mainTemplateBox); }
void FileChoosers::browseMapTemplate() { browseTemplateInto(m_controls.mapTemplateBox); }
void FileChoosers::browseGameTemplate() { browseTemplateInto(m_controls.gameTemplateBox); }
void FileChoosers::browseGameListTemplate() { browseTemplateInto(m_controls.gameListTemplateBox); }
void FileChoosers::browseGameListLoopTemplate() { browseTemplateInto(m_controls.gameListLoopTemplateBox); }
void FileChoosers::browseLastGameTemplate() { browseTemplateInto(m_controls.lastGameTemplateBox); }
void FileChoosers::browsePlayerTemplate() { browseTemplateInto(m_controls.playerTemplateBox); }

std::optional<QString> FileChoosers::chooseLogFile()
{
    // Only the start folder is renewed here, as the program directory can differ between uses. The
    // path is returned without touching logFileBox, so a caller can use it elsewhere.
    m_logDialog.startFolder = startFolder();
    return m_logDialog.show(m_window);
}

void FileChoosers::browseLogFile()
{
    // After a cancel the box is not written at all.
    if (const std::optional<QString> chosen = chooseLogFile())
        m_controls.logFileBox->setText(*chosen);
}

void FileChoosers::browseBackgroundImage()
{
    QLineEdit *box = m_controls.backgroundImageBox;
    // The image path is handed over as typed, without the trimming the template boxes get.
    box->setText(browseFile(QStringLiteral("JPEG Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif|All Files (*.*)|*.*"),
                            box->text()));
}
