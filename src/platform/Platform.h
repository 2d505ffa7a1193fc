#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

enum class MsgIcon { None, Critical, Question, Information, Exclamation };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct OpenFileRequest {
    QString title;         // empty: the system's default title
    QStringList filters;   // Qt filter entries, e.g. "Template Files (*.htmlt)"
    QString initialFile;   // where the dialog object left off last time
    QString initialFolder; // where to start when there is no initial file
    bool existingOnly = true;
    QString defaultSuffix;   // added to a typed name without one; empty: none
    bool showHidden = false; // also lists files and folders whose names start with "."
};

// Registry roots, with the values Windows gives their handles.
enum class RegistryRoot : quint32 { LocalMachine = 0x80000002u };

// The one seam for everything that leaves the process or waits for the user.
// Tests install a recording fake; the program uses DesktopPlatform.
class Platform {
public:
    virtual ~Platform() = default;

    static Platform &get();
    // nullptr puts the desktop implementation back. The caller keeps ownership.
    static void set(Platform *platform);

    virtual MsgAnswer messageBox(QWidget *parent, const QString &title, const QString &text, MsgIcon icon,
                                 MsgButtons buttons, MsgAnswer defaultAnswer = MsgAnswer::Ok) = 0;
    // A box whose buttons carry the captions given, first to last; the index of
    // the one chosen. Closing the box in another way chooses escapeChoice.
    virtual int choiceBox(QWidget *parent, const QString &title, const QString &text, MsgIcon icon,
                          const QStringList &choices, int defaultChoice, int escapeChoice) = 0;
    // Empty on cancel.
    virtual std::optional<QString> openFile(QWidget *parent, const OpenFileRequest &request) = 0;
    // An existing folder, chosen in the system's folder dialog; empty on cancel.
    virtual std::optional<QString> chooseFolder(QWidget *parent, const QString &title, const QString &startFolder) = 0;
    // Empty on cancel.
    virtual std::optional<QColor> pickColor(QWidget *parent, const QColor &initial) = 0;
    // Shows one of our own windows modally and returns its result code.
    virtual int execDialog(QDialog *dialog) = 0;

    virtual bool openUrl(const QString &address) = 0;
    // The desktop's handler for a text file (the "notepad.exe file" of Windows).
    virtual bool openInEditor(const QString &path) = 0;
    // Prints a text file on the default printer (the "notepad.exe /p file" of Windows).
    virtual bool printFile(const QString &path) = 0;
    // Starts a program detached, without a shell; the arguments are passed as they stand.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;

    // Read-only registry lookup: a string as QString, a 32-bit number as quint32.
    // Empty when the key or value is missing or unreadable.
    virtual std::optional<QVariant> registryValue(RegistryRoot root, const QString &key, const QString &valueName) = 0;
    // Mounted volumes, each as its root path.
    virtual QStringList drives() = 0;
};

} // namespace platform
