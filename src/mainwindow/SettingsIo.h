#pragma once

#include "config/ConfigFile.h"
#include "mainwindow/SettingCodecs.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ConfigStore;
class IniDocument;
class SettingsSnapshot;
class QWidget;
struct MainControls;

// Loading, saving and restoring the settings of the main window: one walk over
// the settings each. The load reads scorekeep.cfg once and the save replaces it once.
class SettingsIo : public QObject {
    Q_OBJECT
public:
    // Boxes open over window.
    SettingsIo(QWidget *window, const MainControls &controls, const ConfigStore &store);
    ~SettingsIo() override;

    // The largest scorekeep.cfg the window reads, far beyond any real one.
    static constexpr qint64 LargestFile = ConfigFile::LargestFile;

    // Fills every setting control from scorekeep.cfg. False, with no control
    // changed, when the file is larger than LargestFile or does not fit in memory.
    bool LoadConfig();
    // The one entry point of a save, which writes every setting back and
    // replaces the file once; false when the save failed (the failure box
    // has been shown), another save is still running, or the file had changed
    // on disk and the user chose to reload it or to cancel.
    bool saveSettings();
    void saveSettingsFromMenu() { saveSettings(); }
    // What is typed and not yet in its control (a row edited in place) goes into
    // it before a save or the question about unsaved edits looks at the controls.
    void setTakeOpenEdits(std::function<void()> take) { m_takeOpenEdits = std::move(take); }

    void askToRestoreDefaults();
    void askToRestoreDefaultsFromMenu() { askToRestoreDefaults(); }
    // Puts the factory value into every setting control; the file is not touched.
    void RestoreDefaults();

    bool isSaving() const { return m_saving; }
    // Every setting with its control, in the save's order.
    const std::vector<std::unique_ptr<SettingCodec>> &settings() const { return m_settings; }

    // The bytes a save would write now, over the file as last loaded or saved.
    QByteArray bytesToSave() const;
    // The control of a setting; of a numbered key's element (name3), else the
    // setting's first.
    QWidget *controlOf(schema::Setting id, int element = -1) const;
    // The file as it is now; empty when it is missing or cannot be read.
    QByteArray diskBytes() const;
    // Every setting control from another version of the file, as unsaved edits:
    // the file and what the window knows of it stay.
    void showVersion(const QByteArray &bytes);
    // The settings differ from those the window last loaded or saved.
    bool hasUnsavedEdits() const;
    // Before edits would be dropped: asks, when there are any, whether to save
    // them. True to go on (saved, discarded, or nothing to ask); false to stay,
    // also when the save failed.
    bool settleUnsavedEdits();

signals:
    void statusText(const QString &text);
    // The controls show the file again, read afresh for a save the user turned into a reload,
    // or a previous version of it.
    void reloaded();

private:
    // Every setting control from the document, the file as its ConfigFile last loaded it.
    void showDocument(const IniDocument &document);
    // The user-variable rows as put into their list.
    QList<QStringList> fillControls(const IniDocument &document);
    // The file loaded again into the controls, after the question an
    // interrupted save left; false when nothing was loaded.
    bool reload();
    QList<QStringList> addUserVarRows(const IniDocument &document);
    // The bound setting of a single-key id.
    const SettingCodec &setting(schema::Setting id) const;
    void copyBackgroundImage();
    // Every setting control and user variable into the document as read (in memory),
    // as every save does it.
    void putSettings(IniDocument &document, std::optional<IniDocument::KeyLines> *variables = nullptr) const;
    // What a save puts into the file as read: the image copied, every setting.
    void fillDocument(IniDocument &document);
    enum class ChangedFile { SaveAnyway, Reload, Cancel };
    ChangedFile askAboutChangedFile(const QByteArray &onDisk) const;
    enum class UnsavedEdits { Save, Discard, Cancel };
    UnsavedEdits askAboutUnsavedEdits() const;
    // The settings as they are now become those the window holds no edits
    // against: after a save, with the user-variable lines it wrote, if any;
    // after a load, with the user-variable rows it put in.
    void settleSaved(std::optional<IniDocument::KeyLines> savedVariables);
    void settleLoaded(QList<QStringList> userVariableRows);
    // Sets the window's modified mark once the changes of this turn are done.
    void queueEditCheck();

    QWidget *m_window;
    const MainControls &m_controls;
    const ConfigStore &m_store;
    // Every setting with its control, in the save's order, and the same in the load's.
    std::vector<std::unique_ptr<SettingCodec>> m_settings;
    std::vector<const SettingCodec *> m_loadOrder;
    std::vector<std::pair<const SettingCodec *, schema::Part>> m_saveOrder;
    std::function<void()> m_takeOpenEdits;
    bool m_saving = false;
    // The file the window shows: a save over other bytes than it knows would
    // drop another program's edits.
    std::unique_ptr<ConfigFile> m_file;
    // Why the last save's image step copied nothing, when the user should know.
    QString m_imageNote;
    // The controls right after the last load or save; a file written by hand
    // rarely reads back byte for byte as the save writes it, so the controls
    // are compared, not the bytes.
    SettingsSnapshot *m_snapshot = nullptr;
    // The user variables as the last save wrote them, while the rows read as
    // the snapshot's, and those the save being made writes.
    std::optional<IniDocument::KeyLines> m_savedVariables, m_filledVariables;
    bool m_editCheckQueued = false;
};
