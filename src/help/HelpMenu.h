#pragma once

#include <QObject>

class ConfigStore;
class QWidget;
struct MainControls;

// The Help menu: the quick-start guide, the web links and the About box.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    // Boxes open over window; the guide is looked for in the store's program directory first.
    HelpMenu(QWidget *window, const MainControls &controls, const ConfigStore &store);

    // Hands an address or document to the desktop's default handler; failures pass silently.
    static void OpenUrl(const QString &address);

    void openQuickStart();
    void checkForUpdate();
    void sendFeedback();
    void reportBug();
    void openMakerSite();
    void openEngineSite();
    void showAbout();

    QString quickStartPath() const;

private:
    QWidget *m_window;
    const ConfigStore &m_store;
};
