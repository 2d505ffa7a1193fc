#pragma once

#include <QObject>

class frmMain;

// The Help menu, web links, printing and the About box.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    explicit HelpMenu(frmMain *window);

    // Hands an address or document to the desktop's default handler; failures pass silently.
    static void OpenUrl(const QString &address);

    void mnuHelpQuickStart_Click();
    void mnuHelpUpdate_Click();
    void mnuHelpFeedback_Click();
    void mnuHelpBugs_Click();
    void mnuHelpLudomark_Click();
    void mnuHelpScorekeepHome_Click();
    void mnuHelpAbout_Click();
    void mnuFilePrint_Click();

    QString quickStartPath() const;

private:
    frmMain *m_window;
};
