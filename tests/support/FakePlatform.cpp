/*
 * Stands in for the desktop platform in tests: it records requests and returns prepared answers
 * without showing anything itself. It is the current platform from construction to destruction, so
 * the code under test has to run within its lifetime. Queued answers are used up in order, one a
 * call; once a queue is empty, a fixed fallback applies. Records and unused answers stay until a
 * test clears them, so tests that share one fake must reset it.
 */
#include "FakePlatform.h"

#include <QDialog>

using namespace platform;

FakePlatform::FakePlatform() { Platform::set(this); }

// Passes null rather than the platform set before, so fakes cannot be nested.
FakePlatform::~FakePlatform() { Platform::set(nullptr); }

MsgAnswer FakePlatform::messageBox(QWidget *, const QString &title, const QString &text, MsgIcon icon,
                                   MsgButtons buttons, MsgAnswer defaultAnswer)
{
    messageBoxes.append({title, text, icon, buttons, defaultAnswer});
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    // With no answer queued the question is accepted; defaultAnswer is only recorded.
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

int FakePlatform::choiceBox(QWidget *, const QString &title, const QString &text, MsgIcon icon,
                            const QStringList &choices, int defaultChoice, int escapeChoice)
{
    choiceBoxes.append({title, text, icon, choices, defaultChoice, escapeChoice});
    if (!choiceAnswers.isEmpty())
        return choiceAnswers.takeFirst();
    return defaultChoice;
}

std::optional<QString> FakePlatform::openFile(QWidget *, const OpenFileRequest &request)
{
    openFiles.append({request});
    if (!openFileAnswers.isEmpty())
        return openFileAnswers.takeFirst();
    return std::nullopt;
}

std::optional<QString> FakePlatform::chooseFolder(QWidget *, const QString &, const QString &startFolder)
{
    folderStarts << startFolder;
    if (!folderAnswers.isEmpty())
        return folderAnswers.takeFirst();
    return std::nullopt;
}

std::optional<QColor> FakePlatform::pickColor(QWidget *, const QColor &initial)
{
    colorRequests.append(initial);
    if (!colorAnswers.isEmpty())
        return colorAnswers.takeFirst();
    return std::nullopt;
}

int FakePlatform::execDialog(QDialog *dialog)
{
    dialogs.append(dialog);
    // The handler plays the user and its return value becomes the dialog's result. Without one,
    // the dialog is rejected, so it never waits for input.
    if (dialogHandler)
        return dialogHandler(dialog);
    dialog->reject();
    return QDialog::Rejected;
}

bool FakePlatform::openUrl(const QString &address)
{
    urls << address;
    return openUrlResult;
}

bool FakePlatform::openInEditor(const QString &path)
{
    editorFiles << path;
    return openInEditorResult;
}

bool FakePlatform::printFile(const QString &path)
{
    printedFiles << path;
    return printResult;
}

bool FakePlatform::startProgram(const QString &program, const QStringList &arguments)
{
    programs.append({program, arguments});
    return startProgramResult;
}

std::optional<QVariant> FakePlatform::registryValue(RegistryRoot root, const QString &key, const QString &valueName)
{
    // Keys are the root in lower-case hex, a backslash, the key, a bar and the value name: root
    // 0x1a, key "Soft" and value "Path" give "1a\Soft|Path". Entries in registry must be spelled
    // exactly so, case included.
    const QString id =
        QString::number(static_cast<quint32>(root), 16) + QLatin1Char('\\') + key + QLatin1Char('|') + valueName;
    const auto it = registry.constFind(id);
    if (it == registry.constEnd())
        return std::nullopt;
    return *it;
}

QStringList FakePlatform::drives() { return driveList; }
