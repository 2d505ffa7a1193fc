#pragma once

#include <QObject>
#include <QString>

class ConfigStore;
class QAction;
class QWidget;
struct MainControls;

// The engine's four message logs in the View menu.
class MessageLogs : public QObject {
    Q_OBJECT
public:
    // Boxes open over window; the program directory is the store's.
    MessageLogs(QWidget *window, const MainControls &controls, const ConfigStore &store);

    enum Log { CustRank, Main, LogParser, TemplateParser };
    static QString fileName(Log log);
    QString logPath(Log log) const;

    void updateViewMenu();
    void openCustomRankLog() { openLog(CustRank); }
    void openMainLog() { openLog(Main); }
    void openLogParserLog() { openLog(LogParser); }
    void openTemplateParserLog() { openLog(TemplateParser); }
    void deleteLogs();

signals:
    void statusText(const QString &text);

private:
    void openLog(Log log);
    QAction *entry(Log log) const;
    QAction *submenu() const;

    QWidget *m_window;
    const MainControls &m_controls;
    const ConfigStore &m_store;
};
