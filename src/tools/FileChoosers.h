#pragma once

#include "tools/OpenDialogControl.h"

#include <QObject>
#include <QString>

class ConfigStore;
class QLineEdit;
class QWidget;
struct MainControls;

// The browse buttons and their dialogs.
class FileChoosers : public QObject {
    Q_OBJECT
public:
    // The dialogs open over window, in the store's program directory.
    FileChoosers(QWidget *window, const MainControls &controls, const ConfigStore &store);

    // The open dialog of the template and image choosers, and the one of the log chooser.
    OpenDialogControl &CDialog() { return m_dialog; }
    OpenDialogControl &CLogDialog() { return m_logDialog; }

    // The chosen file's full path, or currentValue after a cancel.
    QString BrowseForTemplate(const QString &extension, const QString &currentValue);
    // The chosen folder's full path, or currentValue after a cancel or close.
    QString BrowseForFolder(const QString &currentValue);
    // A log file from the log chooser's dialog; nothing after a cancel.
    std::optional<QString> chooseLogFile();

    void browseTemplateFolder();
    void browseOutputFolder();
    void browseDatabaseFolder();
    void browseCustomRankTemplate();
    void browseMainTemplate();
    void browseMapTemplate();
    void browseGameTemplate();
    void browseGameListTemplate();
    void browseGameListLoopTemplate();
    void browseLastGameTemplate();
    void browsePlayerTemplate();
    void browseLogFile();
    void browseBackgroundImage();

private:
    QString startFolder() const;
    // The template and image choosers share one dialog, so each starts where the last left off.
    QString browseFile(const QString &filter, const QString &currentValue);
    void browseTemplateInto(QLineEdit *box);
    void browseFolderInto(QLineEdit *box);

    QWidget *m_window;
    const MainControls &m_controls;
    const ConfigStore &m_store;
    OpenDialogControl m_dialog;
    OpenDialogControl m_logDialog;
};
