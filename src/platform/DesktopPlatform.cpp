/*
 * Carries out the program's requests to the desktop: message boxes, file and colour dialogs,
 * opening, printing, starting programs, and looking up the registry and drives. Callers reach it
 * through Platform::get(), which gives the shared desktop object unless another Platform has been
 * set. Dialogs block until they are answered, and a cancelled file, folder or colour dialog gives
 * an empty optional. Outside Windows and macOS, opening and printing go through runChecked(),
 * which waits a while for the exit code; elsewhere they are handed over without one.
 */
#include "platform/DesktopPlatform.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStorageInfo>
#include <QUrl>

namespace platform {

namespace {
// Null means the desktop itself. The pointer is not owned, so the object must outlive its use
// here.
Platform *g_override = nullptr;

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
// Runs an opener or the print command and tells whether it worked: it ended with
// exit code 0, or is still at work after waitMs (an opener that waits for the
// program it started), in which case it is left to end on its own.
bool runChecked(const QString &program, const QStringList &arguments, int waitMs)
{
    // On the heap, because the process may have to outlive this call.
    auto *process = new QProcess;
    // With the null device on all three channels the child cannot wait for input or write into
    // this program's output.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    // Fails, for example, when the program is not installed.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(waitMs)) {
        // Deleting a running QProcess would kill its program, so the object stays until the
        // program ends and then deletes itself through the event loop.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // Both tests are needed: the exit code means nothing after a crash.
    const bool worked = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return worked;
}

// xdg-open ends with a non-zero code when no program is set up for the file.
constexpr int OpenerWaitMs = 2000;
// Longer than for an opener, since the exit code is what tells whether the job was queued. A
// timeout still counts as success.
constexpr int PrintWaitMs = 10000;
#endif
} // namespace

Platform &Platform::get()
{
    // Made at the first call and kept until the program ends.
    static DesktopPlatform desktop;
    return g_override ? *g_override : desktop;
}

// Passing null brings the desktop object back.
void Platform::set(Platform *platform) { g_override = platform; }

namespace {

void setIcon(QMessageBox &box, MsgIcon icon)
{
    // There is no default label, so a compiler can warn when a new MsgIcon has no case here.
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    }
}

} // namespace

MsgAnswer DesktopPlatform::messageBox(QWidget *parent, const QString &title, const QString &text, MsgIcon icon,
                                      MsgButtons buttons, MsgAnswer defaultAnswer)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    setIcon(box, icon);
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any default but No puts the focus on Yes.
        box.setDefaultButton(defaultAnswer == MsgAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        // Escape or closing the box answers No.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == MsgButtons::YesNo)
        return result == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    // A box with only OK gives Ok however it was closed; defaultAnswer plays no part.
    return MsgAnswer::Ok;
}

int DesktopPlatform::choiceBox(QWidget *parent, const QString &title, const QString &text, MsgIcon icon,
                               const QStringList &choices, int defaultChoice, int escapeChoice)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    setIcon(box, icon);
    // Filled in the order of choices, so a button's index here is the index of its choice.
    QList<QPushButton *> buttons;
    for (const QString &caption : choices)
        buttons << box.addButton(caption, QMessageBox::ActionRole);
    // An index out of range, such as -1, leaves the default to Qt.
    if (defaultChoice >= 0 && defaultChoice < buttons.size())
        box.setDefaultButton(buttons[defaultChoice]);
    if (escapeChoice >= 0 && escapeChoice < buttons.size())
        box.setEscapeButton(buttons[escapeChoice]);
    box.exec();
    // The result of exec() is no use with custom buttons, so the clicked one is looked up: the
    // second of three gives 1. Without a clicked button indexOf() gives -1, and escapeChoice is
    // returned as it came, even if it is no valid index.
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen >= 0 ? int(chosen) : escapeChoice;
}

std::optional<QString> DesktopPlatform::openFile(QWidget *parent, const OpenFileRequest &request)
{
    QFileDialog dialog(parent, request.title);
    // AnyFile also accepts a typed name that does not exist yet.
    dialog.setFileMode(request.existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters = request.filters;
#ifndef Q_OS_WIN
    // "*.*" means every file on Windows; here it would hide names without a dot.
    filters.replaceInStrings(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
#endif
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Added to the filter in place, so that the dialog goes on showing what it showed before.
    if (request.showHidden)
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    // The file wins over the folder: "/srv/q3/games.log" opens "/srv/q3" with "games.log"
    // selected. With both empty, Qt chooses where to start.
    if (!request.initialFile.isEmpty()) {
        const QFileInfo info(request.initialFile);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else if (!request.initialFolder.isEmpty()) {
        dialog.setDirectory(request.initialFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Both file modes allow a single selection, so the first is the only one.
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> DesktopPlatform::chooseFolder(QWidget *parent, const QString &title, const QString &startFolder)
{
    QFileDialog dialog(parent, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Quake 3 keeps its data in a hidden folder (.q3a), and engines often beside it.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> DesktopPlatform::pickColor(QWidget *parent, const QColor &initial)
{
    QColorDialog dialog(initial, parent);
    // Cancelling gives an empty optional, so the caller need not test for an invalid colour.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

// Going through Platform lets an override answer the dialog without showing it. The dialog remains
// the caller's.
int DesktopPlatform::execDialog(QDialog *dialog) { return dialog->exec(); }

bool DesktopPlatform::openUrl(const QString &address)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return QDesktopServices::openUrl(QUrl(address));
#else
    // May block the caller for up to two seconds after the start, when the opener stays at work.
    return runChecked(QStringLiteral("xdg-open"), {address}, OpenerWaitMs);
#endif
}

bool DesktopPlatform::openInEditor(const QString &path)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // fromLocalFile() keeps characters that mean something in a URL: parsed as one, "a#b.cfg"
    // would lose everything from the "#".
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    return runChecked(QStringLiteral("xdg-open"), {path}, OpenerWaitMs);
#endif
}

bool DesktopPlatform::printFile(const QString &path)
{
#if defined(Q_OS_WIN)
    // True says only that Notepad started, not that anything was printed.
    return QProcess::startDetached(QStringLiteral("notepad.exe"), {QStringLiteral("/p"), path});
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("lp"), {path});
#else
    // lp only queues the job, so it answers at once; its exit code tells a missing
    // printer or print system.
    return runChecked(QStringLiteral("lp"), {path}, PrintWaitMs);
#endif
}

bool DesktopPlatform::startProgram(const QString &program, const QStringList &arguments)
{
    // The program runs on independently, even after this one ends, and its exit code is not known
    // here. Arguments go as a list, so spaces need no quoting.
    return QProcess::startDetached(program, arguments);
}

std::optional<QVariant> DesktopPlatform::registryValue(RegistryRoot root, const QString &key, const QString &valueName)
{
#ifdef Q_OS_WIN
    if (root != RegistryRoot::LocalMachine)
        return std::nullopt;
    // QSettings opens the native registry read-only unless it is written to.
    QSettings reg(QStringLiteral("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat);
    // Tested apart from reading, so that a missing value is told from one that is present but
    // empty.
    if (!reg.contains(valueName))
        return std::nullopt;
    return reg.value(valueName);
#else
    Q_UNUSED(root);
    Q_UNUSED(key);
    Q_UNUSED(valueName);
    return std::nullopt;
#endif
}

QStringList DesktopPlatform::drives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Skips volumes that are not ready, such as a drive without a disc, and lists a root path
        // mounted twice only once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    return roots;
}

} // namespace platform
