/*
 * Declares the Platform that works on the real desktop; it adds no data of its own, so a single
 * shared object can serve all callers.
 */
#pragma once

#include "platform/Platform.h"

namespace platform {

// The real thing: Qt's dialogs, the desktop's handlers, real processes.
class DesktopPlatform : public Platform {
public:
    MsgAnswer messageBox(QWidget *parent, const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons,
                         MsgAnswer defaultAnswer) override;
    // Gives the index of the clicked choice, or escapeChoice when no button was clicked.
    int choiceBox(QWidget *parent, const QString &title, const QString &text, MsgIcon icon, const QStringList &choices,
                  int defaultChoice, int escapeChoice) override;
    std::optional<QString> openFile(QWidget *parent, const OpenFileRequest &request) override;
    std::optional<QString> chooseFolder(QWidget *parent, const QString &title, const QString &startFolder) override;
    std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) override;
    int execDialog(QDialog *dialog) override;
    // Where the exit code is checked, false can also mean that no program is set up for the
    // address.
    bool openUrl(const QString &address) override;
    bool openInEditor(const QString &path) override;
    bool printFile(const QString &path) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    // Empty for a missing value, for other roots than LocalMachine, and on systems other than
    // Windows.
    std::optional<QVariant> registryValue(RegistryRoot root, const QString &key, const QString &valueName) override;
    QStringList drives() override;
};

} // namespace platform
