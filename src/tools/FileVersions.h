#pragma once

#include "tools/PreviousVersions.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class ConfigStore;
class QWidget;
struct MainControls;

// File -> Show Changes and Previous Versions: what a save would change, and the
// versions earlier saves replaced.
class FileVersions : public QObject {
    Q_OBJECT
public:
    struct Window {
        std::function<QByteArray()> bytesToSave;
        PreviousVersions::Window file; // the file now, and how a version goes into the window
    };
    FileVersions(QWidget *window, const MainControls &controls, const ConfigStore &store, Window functions);

    void showPendingChanges();
    void showPreviousVersions();

signals:
    void statusText(const QString &text);

private:
    QWidget *m_window;
    const ConfigStore &m_store;
    Window m_functions;
};
