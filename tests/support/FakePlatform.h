#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every call that would leave the process or wait for the user, and
// answers from scripted queues. Installs itself for its lifetime.
class FakePlatform : public platform::Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    struct MessageBoxCall {
        QString title;
        QString text;
        platform::MsgIcon icon;
        platform::MsgButtons buttons;
        platform::MsgAnswer defaultAnswer;
    };
    struct ChoiceBoxCall {
        QString title;
        QString text;
        platform::MsgIcon icon;
        QStringList choices;
        int defaultChoice;
        int escapeChoice;
    };
    struct OpenFileCall {
        platform::OpenFileRequest request;
    };
    struct ProgramCall {
        QString program;
        QStringList arguments;
    };

    // Scripted answers; when a queue is empty: Ok/Yes for boxes, the default
    // button for choice boxes, cancel for dialogs.
    QList<platform::MsgAnswer> messageAnswers;
    QList<int> choiceAnswers; // indexes into the choices
    QList<std::optional<QString>> openFileAnswers;
    QList<std::optional<QString>> folderAnswers;
    QList<std::optional<QColor>> colorAnswers;
    // Runs on the shown dialog instead of a user; its return value is the result code.
    // Without one the dialog is rejected at once.
    std::function<int(QDialog *)> dialogHandler;

    bool openUrlResult = true;
    bool openInEditorResult = true;
    bool printResult = true;
    bool startProgramResult = true;
    QHash<QString, QVariant> registry; // "ROOT\\key|value" -> data
    QStringList driveList;

    QList<MessageBoxCall> messageBoxes;
    QList<ChoiceBoxCall> choiceBoxes;
    QList<OpenFileCall> openFiles;
    QStringList folderStarts; // the start folder of each folder dialog
    QList<QColor> colorRequests;
    QList<QDialog *> dialogs;
    QStringList urls;
    QStringList editorFiles;
    QStringList printedFiles;
    QList<ProgramCall> programs;

    platform::MsgAnswer messageBox(QWidget *parent, const QString &title, const QString &text, platform::MsgIcon icon,
                                   platform::MsgButtons buttons, platform::MsgAnswer defaultAnswer) override;
    int choiceBox(QWidget *parent, const QString &title, const QString &text, platform::MsgIcon icon,
                  const QStringList &choices, int defaultChoice, int escapeChoice) override;
    std::optional<QString> openFile(QWidget *parent, const platform::OpenFileRequest &request) override;
    std::optional<QString> chooseFolder(QWidget *parent, const QString &title, const QString &startFolder) override;
    std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) override;
    int execDialog(QDialog *dialog) override;
    bool openUrl(const QString &address) override;
    bool openInEditor(const QString &path) override;
    bool printFile(const QString &path) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    std::optional<QVariant> registryValue(platform::RegistryRoot root, const QString &key,
                                          const QString &valueName) override;
    QStringList drives() override;
};
