#pragma once

#include <QObject>
#include <QString>

class QAction;
class frmMain;

// The engine's four message logs in the View menu.
class MessageLogs : public QObject {
    Q_OBJECT
public:
    explicit MessageLogs(frmMain *window);

    enum Log { CustRank, Main, LogParser, TemplateParser };
    static QString fileName(Log log);
    QString logPath(Log log) const;

    void mnuView_Click();
    void mnuViewLogCustRank_Click() { openLog(CustRank); }
    void mnuViewLogMain_Click() { openLog(Main); }
    void mnuViewLogLogParser_Click() { openLog(LogParser); }
    void mnuViewLogTemplateParser_Click() { openLog(TemplateParser); }
    void mnuViewLogsDelete_Click();

private:
    void openLog(Log log);
    QAction *entry(Log log) const;
    QAction *submenu() const;

    frmMain *m_window;
};
