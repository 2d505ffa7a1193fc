#pragma once

#include <QObject>
#include <QString>

class frmMain;
class IniDocument;

// Loading, saving and restoring the settings of the main window. The load reads
// scorekeep.cfg once and the save replaces it once, both through the schema table.
class SettingsIo : public QObject {
    Q_OBJECT
public:
    explicit SettingsIo(frmMain *window);

    // Fills every setting control from scorekeep.cfg.
    void LoadConfig();
    // Appends one row to lvwUserVars per variable line of the user-variable section.
    void LoadUserVars();

    // Writes every setting back; false (with the reason) when the file was not
    // replaced, in which case it is still the old file, whole.
    bool SaveConfig(QString *error = nullptr);
    // The one entry point of a save; false when the save failed (the failure box
    // has been shown) or another save is still running.
    bool cmdSave_Click();
    void mnuFileSave_Click() { cmdSave_Click(); }

    void cmdDefaults_Click();
    void mnuFileDefaults_Click() { cmdDefaults_Click(); }
    // Puts the factory value into every setting control; the file is not touched.
    void RestoreDefaults();

    bool isSaving() const { return m_saving; }

private:
    void loadUserVars(const IniDocument &document);
    void copyBackgroundImage();

    frmMain *m_window;
    bool m_saving = false;
};
