#pragma once

#include "platform/Platform.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// The About box: product, version, a slowly scrolling credits panel, OK and System Info.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Registry root handle values as the registry layer knows them.
    static constexpr quint32 RootLocalMachine = static_cast<quint32>(platform::RegistryRoot::LocalMachine);

    void loadWindow();
    void scrollCredits();
    void confirmAndClose();
    void showSystemInformation();

    void StartSysInfo();
    // True when the value could be read; KeyVal is emptied when the key or value is missing.
    bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

    // The credits panel's top edge inside the viewport, in twips.
    int boxTop() const { return m_boxTop; }

    static QString versionText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void placeBox(int topTwips);

    QGroupBox *m_box = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QTimer *m_timer = nullptr;
    int m_boxTop = 0;
};
