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

    void mnuView_Click();
    void mnuViewLogCustRank_Click() { openLog(CustRank); }
    void mnuViewLogMain_Click() { openLog(Main); }
    void mnuViewLogLogParser_Click() { openLog(LogParser); }
    void mnuViewLogTemplateParser_Click() { openLog(TemplateParser); }
    void mnuViewLogsDelete_Click();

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
