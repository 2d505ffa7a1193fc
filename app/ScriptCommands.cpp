/*
 * Carries out one command without a window and turns its outcome into an exit status.
 * runScriptCommand hands over to runAction, which picks the function for the action. Reading
 * commands load the file through readConfig and print; editing and restoring only supply a
 * function that changes a document, and saveChanges does the preview, the diff and the write for
 * both. Running the engine wires up a process, a timer and signals, then waits in an event loop.
 * Results go through print, which notes the first failure in outputLost; runScriptCommand looks at
 * that once, at the end, so the commands need not check their own output.
 */
#include "ScriptCommands.h"

#include "CommandLine.h"
#include "config/ConfigFile.h"
#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"
#include "config/SaveHistory.h"
#include "config/SettingsCheck.h"
#include "config/TextDiff.h"
#include "config/ValueForms.h"
#include "engine/EngineProcess.h"
#include "engine/StatsRunner.h"
#include "files/Reasons.h"
#include "platform/ProcessGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>

#ifndef Q_OS_WIN
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Why standard output lost what was printed, once it has: a listing cut off on
// a full disk must not pass for the whole one.
QString outputLost;

// Flushes at once, because buffered bytes can fail as late as the flush, and a full disk would
// otherwise show after the status was chosen. Empty bytes count as written.
void print(const QByteArray &bytes)
{
    // Successful calls do not reset errno, so an old value could pass for the reason. If it is
    // still 0 after a failure, EIO stands in.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
                         && std::fflush(stdout) == 0;
    // The first reason is kept; later failures are usually its consequence.
    if (!written && outputLost.isEmpty())
        outputLost = files::systemReason(errno != 0 ? errno : EIO);
}

void printLine(const QString &text) { print(text.toUtf8() + '\n'); }

// Gives status back so that a caller can report and return in one statement. saveChanges also uses
// it for a mere warning and drops the result.
int complain(int status, const QString &text)
{
    const QByteArray line =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + ": " + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    return status;
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// SECTION/KEY: the section ends at the first "/", so a key may hold one.
struct KeyName {
    QString section;
    QString key;
};

// On false, problem holds the sentence to show and name may be half filled. Spaces around both
// parts are dropped: " Main / dest_path " gives Main and dest_path.
bool parseKeyName(const QString &text, KeyName *name, QString *problem)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        *problem = QStringLiteral("\"%1\" names no section: a key is SECTION/KEY, as in Main/dest_path.").arg(text);
        return false;
    }
    name->section = text.left(slash).trimmed();
    name->key = text.mid(slash + 1).trimmed();
    if (name->section.isEmpty()) {
        *problem = QStringLiteral("\"%1\" names no section: a key is SECTION/KEY, as in Main/dest_path.").arg(text);
        return false;
    }
    // A section's header is written as [name], so a "]" inside the name would end it early.
    if (name->section.contains(QLatin1Char(']'))) {
        *problem = QStringLiteral("The section name \"%1\" holds \"]\".").arg(name->section);
        return false;
    }
    // The rules for key names belong to IniDocument; an empty answer means no objection.
    const QString keyRefused = IniDocument::keyProblem(configtext::encode(name->key));
    if (!keyRefused.isEmpty()) {
        *problem = QStringLiteral("%1: %2").arg(text, keyRefused);
        return false;
    }
    return true;
}

// Shared by the load and the save, so a file that vanishes in between gives the same status and
// words as one that was never there.
int fileMissing(const QString &path)
{
    return complain(exitstatus::FileUnusable, QStringLiteral("%1 does not exist.").arg(shown(path)));
}

// The file's document, or the exit status and reason why it cannot be used.
bool readConfig(ConfigFile &file, IniDocument *document, int *status)
{
    // saveChanges later compares against file.knownBytes(), so the load has to go through the same
    // ConfigFile object that saves.
    ConfigFile::Load loaded = file.load();
    switch (loaded.status) {
    case ConfigFile::Loaded::Read:
        *document = std::move(loaded.document);
        return true;
    case ConfigFile::Loaded::Missing:
        *status = fileMissing(file.path());
        return false;
    case ConfigFile::Loaded::TooLarge:
    case ConfigFile::Loaded::Unreadable:
        break;
    }
    *status = complain(exitstatus::FileUnusable, QStringLiteral("%1: %2").arg(shown(file.path()), loaded.reason));
    return false;
}

// The name in the document's own encoding, ready for lookups. held turns false when that encoding
// cannot express the name, and then the section cannot be in the file.
QByteArray sectionIn(const IniDocument &document, const QString &section, bool *held)
{
    QByteArray bytes;
    *held = configtext::encode(section, document.encoding(), &bytes);
    return bytes;
}

// A missing key prints nothing and gives 1, while a key with an empty value prints an empty line
// and gives 0, so a script can tell them apart.
int getValue(const CommandLine &line)
{
    KeyName name;
    QString problem;
    // Checked before the file is opened: a malformed name gives 2 even where the file is missing.
    if (!parseKeyName(line.key, &name, &problem))
        return complain(exitstatus::WrongUse, problem);
    ConfigFile file(ConfigStore(line.programDirectory).ConfigFilePath());
    IniDocument document;
    int status = 0;
    if (!readConfig(file, &document, &status))
        return status;
    bool found = false;
    // found is used twice: first for whether the name can be encoded, then, overwritten by text(),
    // for whether the key is there.
    const QByteArray section = sectionIn(document, name.section, &found);
    const QString value = found ? document.text(section, name.key, &found) : QString();
    if (!found)
        return exitstatus::KeyNotFound;
    printLine(value);
    return exitstatus::Done;
}

// Lets Qt do the escaping by wrapping the text in a one-element array and cutting off the
// brackets. The text a"b becomes the 8 bytes ["a\"b"], of which the middle 6 are the JSON string.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

int listKeys(const CommandLine &line)
{
    ConfigFile file(ConfigStore(line.programDirectory).ConfigFilePath());
    IniDocument document;
    int status = 0;
    if (!readConfig(file, &document, &status))
        return status;
    const QList<IniDocument::KeyEntry> entries = document.keyEntries();
    QByteArray out;
    if (!line.json) {
        for (const IniDocument::KeyEntry &entry : entries)
            out += (document.decoded(entry.section) + QLatin1Char('/') + document.decoded(entry.key) + QLatin1Char('=')
                    + document.decoded(entry.value))
                       .toUtf8()
                   + '\n';
        print(out);
        return exitstatus::Done;
    }
    // Written by hand: a JSON object of Qt's would sort the keys, not keep the file's order.
    out = "{";
    // Null until the first entry is written, which tells the start of the object from a change of
    // section.
    QByteArray section;
    for (const IniDocument::KeyEntry &entry : entries) {
        const bool first = section.isNull();
        // For Main/a, Main/b, Out/c the first entry opens Main, the second adds a comma, and the
        // third closes Main and opens Out.
        if (first || entry.section != section) {
            out += first ? "\n  " : "\n  },\n  ";
            out += jsonString(document.decoded(entry.section)) + ": {";
            section = entry.section;
        } else {
            out += ',';
        }
        out += "\n    " + jsonString(document.decoded(entry.key)) + ": " + jsonString(document.decoded(entry.value));
    }
    // Without entries nothing was opened, and the result is {}. Otherwise the last section is
    // closed along with the outer object.
    out += section.isNull() ? "}\n" : "\n  }\n}\n";
    print(out);
    return exitstatus::Done;
}

// One change of --set or --del.
struct Edit {
    KeyName name;
    // Taken as typed, spaces included, unlike the trimmed names; unused when removes is set.
    QString value;
    bool removes = false;
};

// May run several times for one command, on the preview and again inside the save, so it must
// depend on nothing but its two arguments.
void applyEdit(IniDocument &document, const Edit &edit)
{
    // Uses sectionIn and encode, not encodedText, because a removal must not convert the document
    // to UTF-8. A name the encoding cannot hold is not in the file, so nothing is left to do.
    if (edit.removes) {
        bool held = false;
        const QByteArray section = sectionIn(document, edit.name.section, &held);
        QByteArray key;
        if (held && configtext::encode(edit.name.key, document.encoding(), &key))
            document.removeKey(section, key);
        return;
    }
    // Comparing the text is not enough: found separates a key that is already empty from one that
    // is absent, so --set Main/x= still adds a missing key.
    bool found = false, held = false;
    const QByteArray current = sectionIn(document, edit.name.section, &held);
    // The value the engine already reads: its line stays as it is, quotes and all.
    if (held && document.text(current, edit.name.key, &found) == edit.value && found)
        return;
    // Encoded first, so that a text only UTF-8 holds turns the document into
    // UTF-8 before the section's name is encoded.
    document.encodedText(edit.name.key);
    document.encodedText(edit.value);
    // Bytes encoded before a switch to UTF-8 would no longer match the section's header, and the
    // key could land in a second section.
    const QByteArray section = document.encodedText(edit.name.section);
    document.setText(section, edit.name.key, edit.value);
}

// The file may be the cut-off one; the window's question settles it first.
bool interruptedSaveRefuses(const ConfigFile &file, int *status)
{
    // True means the command must stop with the status set here. saveChanges asks before it loads;
    // the commands that just read do not ask.
    const ConfigFile::Interruption interruption = file.interruption();
    if (!interruption.interrupted)
        return false;
    *status = complain(exitstatus::FileUnusable,
                       QStringLiteral("%1: an interrupted save left the file's earlier content in %2. Open the "
                                      "folder in the window once to settle it.")
                           .arg(shown(file.path()), shown(interruption.keptPath)));
    return true;
}

// Applies the changes to the file and says whether that changed it; a dry run
// prints the diff and writes nothing. The save applies them again to the file
// as it reads it under the lock; when another program wrote it in between, it
// reads and applies again, a bounded number of times.
int saveChanges(const CommandLine &line, const QString &path, const std::function<void(IniDocument &)> &change)
{
    ConfigFile file(path);
    int status = exitstatus::Done;
    IniDocument document;
    // Both calls set status when they fail, and the order matters: after an interrupted save the
    // file is not even read.
    if (interruptedSaveRefuses(file, &status) || !readConfig(file, &document, &status))
        return status;
    change(document);
    const QByteArray after = document.toBytes();
    // This preview decides whether a save is needed: setting a key to the value it has ends below
    // without calling save.
    const bool changed = after != file.knownBytes();
    if (line.dryRun)
        print(textdiff::unifiedDiff(file.knownBytes(), after, shown(path), shown(path)));
    if (line.dryRun || !changed) {
        printLine(changed ? QStringLiteral("changed") : QStringLiteral("unchanged"));
        return exitstatus::Done;
    }

    constexpr int Attempts = 3;
    int stale = 0;
    // The callback says whether to try again after another program's write: stale becomes 1 and 2
    // and it agrees, at 3 it declines. That makes two retries at most.
    const ConfigFile::Saving saving = file.save(
        change, [&stale](const QByteArray &) { return ++stale < Attempts; }, ConfigFile::Rewrite::ChangesOnly);
    // Only a warning: the outcome below still decides the status.
    if (!saving.unkeptReason.isEmpty())
        complain(exitstatus::Done, QStringLiteral("the previous version was not kept: %1").arg(saving.unkeptReason));
    switch (saving.outcome) {
    case ConfigFile::Outcome::Saved:
    case ConfigFile::Outcome::SavedInPlace:
        printLine(QStringLiteral("changed"));
        return exitstatus::Done;
    // Possible although the preview found a change, for instance when another program made the
    // same change in between.
    case ConfigFile::Outcome::Unchanged:
        printLine(QStringLiteral("unchanged"));
        return exitstatus::Done;
    // Here Changed means that others kept writing the file, not that this command changed it.
    case ConfigFile::Outcome::Changed:
        return complain(exitstatus::Busy, QStringLiteral("%1: the file keeps changing.").arg(shown(path)));
    case ConfigFile::Outcome::Missing:
        return fileMissing(path);
    case ConfigFile::Outcome::Busy:
        return complain(exitstatus::Busy, saving.reason);
    case ConfigFile::Outcome::Failed:
        break;
    }
    return complain(exitstatus::CannotWrite, QStringLiteral("%1 was not written: %2").arg(shown(path), saving.reason));
}

int editKeys(const CommandLine &line)
{
    // Every change is checked before the file is read: a refused one writes nothing.
    QList<Edit> edits;
    QString problem;
    for (const QString &setting : line.settings) {
        // The search starts after the first "/", so an "=" in the section's name is passed over:
        // A=B/key=v=w gives section A=B, key "key" and value v=w. Without a "/" indexOf gives -1,
        // the search starts at 0, and parseKeyName then refuses the text.
        const qsizetype equals = setting.indexOf(QLatin1Char('='), setting.indexOf(QLatin1Char('/')) + 1);
        if (equals < 0)
            return complain(exitstatus::WrongUse,
                            QStringLiteral("\"%1\" holds no value: --set takes SECTION/KEY=VALUE.").arg(setting));
        Edit edit;
        if (!parseKeyName(setting.left(equals), &edit.name, &problem))
            return complain(exitstatus::WrongUse, problem);
        edit.value = setting.mid(equals + 1);
        // The file holds one key a line, so a break would turn the rest of the value into a line
        // of its own.
        if (edit.value.contains(QLatin1Char('\n')) || edit.value.contains(QLatin1Char('\r')))
            return complain(
                exitstatus::WrongUse,
                QStringLiteral("%1/%2: a value cannot hold a line break.").arg(edit.name.section, edit.name.key));
        // A key without a known form takes any value on one line.
        const std::optional<schema::Form> form = valueforms::formOf(edit.name.section, edit.name.key);
        if (form && !valueforms::holds(*form, edit.value))
            return complain(exitstatus::WrongUse,
                            QStringLiteral("%1/%2: \"%3\" is refused; the setting takes %4.")
                                .arg(edit.name.section, edit.name.key, edit.value, valueforms::describe(*form)));
        edits << edit;
    }
    // Deletions come after all the settings, whatever the order typed: --del Main/x --set Main/x=1
    // ends with the key removed.
    for (const QString &deletion : line.deletions) {
        Edit edit;
        edit.removes = true;
        if (!parseKeyName(deletion, &edit.name, &problem))
            return complain(exitstatus::WrongUse, problem);
        edits << edit;
    }

    // One function for all edits makes them one save. Capturing edits by reference is fine because
    // saveChanges calls it before it returns.
    return saveChanges(line, ConfigStore(line.programDirectory).ConfigFilePath(), [&edits](IniDocument &document) {
        for (const Edit &edit : edits)
            applyEdit(document, edit);
    });
}

int listHistory(const CommandLine &line)
{
    const QString path = ConfigStore(line.programDirectory).ConfigFilePath();
    QByteArray out;
    for (const savehistory::Entry &entry : savehistory::entries(path))
        out += QStringLiteral("%1\t%2\t%3\n")
                   .arg(entry.number)
                   .arg(entry.kept.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                   .arg(entry.size)
                   .toUtf8();
    print(out);
    return exitstatus::Done;
}

int restoreVersion(const CommandLine &line)
{
    const QString path = ConfigStore(line.programDirectory).ConfigFilePath();
    const QList<savehistory::Entry> entries = savehistory::entries(path);
    // Found by its number, not its place in the list. The iterator points into entries, which has
    // to stay alive until the version is read.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&line](const savehistory::Entry &e) { return e.number == line.restoreNumber; });
    if (entry == entries.end())
        return complain(exitstatus::KeyNotFound, QStringLiteral("%1 has no previous version %2; --history lists them.")
                                                     .arg(shown(path))
                                                     .arg(line.restoreNumber));
    QByteArray version;
    QString reason;
    if (!savehistory::read(*entry, &version, &reason))
        return complain(exitstatus::FileUnusable, QStringLiteral("%1: %2").arg(shown(entry->path), reason));
    // Replaces the whole document and ignores what was there. Going through saveChanges gives a
    // restore the same dry run, retries and interruption check as an edit, but also means that the
    // current file must be loadable.
    return saveChanges(line, path, [&version](IniDocument &document) { document = IniDocument::fromBytes(version); });
}

// The problems of the folder's settings, one a line, to standard output or
// standard error; exitstatus::Done or HasErrors, or why the file cannot be used.
int checkFolder(const CommandLine &line, bool toStandardError)
{
    ConfigFile file(ConfigStore(line.programDirectory).ConfigFilePath());
    IniDocument document;
    int status = exitstatus::Done;
    if (!readConfig(file, &document, &status))
        return status;
    const QList<settingscheck::Problem> problems =
        settingscheck::check(document, {line.programDirectory, engineprocess::enginePath(line.programDirectory)});
    QByteArray text;
    for (const settingscheck::Problem &problem : problems)
        text += QStringLiteral("%1: %2: %3\n")
                    .arg(problem.severity == settingscheck::Severity::Error ? QStringLiteral("error")
                                                                            : QStringLiteral("warning"),
                         settingscheck::settingName(problem), problem.message)
                    .toUtf8();
    // Written without print, so that trouble on standard error is not counted as lost output;
    // standard output stays the engine's alone.
    if (toStandardError) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
    } else {
        print(text);
    }
    // Warnings by themselves leave the status at 0.
    return settingscheck::hasErrors(problems) ? exitstatus::HasErrors : exitstatus::Done;
}

#ifndef Q_OS_WIN
// Signals reach the event loop through a socket: the handler only writes a byte.
int signalSocket[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions, and write is one. The signal's
// number is sent along, but the reader ignores it, as SIGINT and SIGTERM are treated alike.
void noteSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}
#endif

int runEngine(const CommandLine &line)
{
    const QString config = ConfigStore(line.programDirectory).ConfigFilePath();
    if (!QFileInfo(config).isFile())
        return complain(exitstatus::FileUnusable,
                        QStringLiteral("%1 does not exist or is not a regular file.").arg(shown(config)));
    if (line.checkFirst) {
        // Errors in the settings (1) and an unusable file (65) both stop the run; warnings do not.
        const int checked = checkFolder(line, true);
        if (checked != exitstatus::Done)
            return checked;
    }
    QProcess engine;
    engineprocess::prepare(engine, line.programDirectory);
    // Set to the engine's process id once it has started, and used as the number of its process
    // group.
    qint64 group = 0;
    bool stopping = false;
    QTimer killTimer;
    killTimer.setSingleShot(true);
    killTimer.setInterval(StatsRunner::StopGraceMs);
    // The group comes first so that programs the engine started end too; if it cannot be
    // signalled, at least the engine is killed.
    const auto kill = [&] {
        if (!processgroup::signalGroup(group, processgroup::Signal::Kill))
            engine.kill();
    };
    QObject::connect(&killTimer, &QTimer::timeout, [&] {
        kill();
        // The engine may have ended during the grace while its children ran on. Its finished
        // signal has then already passed without quitting, and no other would end the loop.
        if (engine.state() == QProcess::NotRunning)
            QCoreApplication::quit();
    });
    QObject::connect(&engine, &QProcess::readyReadStandardOutput, [&] { print(engine.readAllStandardOutput()); });
    QObject::connect(&engine, &QProcess::started, [&] { group = engine.processId(); });
    QObject::connect(&engine, &QProcess::finished, [&] {
        // Fetches output that is still buffered, before the loop can end.
        print(engine.readAllStandardOutput());
        // What a stopped engine started gets its grace too, then its kill.
        if (stopping && processgroup::runningMembers(group) > 0)
            return;
        QCoreApplication::quit();
    });

#ifndef Q_OS_WIN
    // Declared outside the block so that the notifier lives until the event loop is done.
    std::unique_ptr<QSocketNotifier> signalNotifier;
    // SOCK_CLOEXEC keeps the engine from inheriting the two ends. If no pair can be made, the
    // handlers are not installed and the signals keep the action they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) == 0) {
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        // Lets system calls that a signal interrupts resume where they can, instead of failing
        // with EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
        signalNotifier = std::make_unique<QSocketNotifier>(signalSocket[1], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [&] {
            char byte = 0;
            // Takes one byte per activation; a second signal's byte stays in the socket and
            // activates the notifier again.
            [[maybe_unused]] const ssize_t read = ::read(signalSocket[1], &byte, 1);
            // A second signal does not wait for the grace.
            if (stopping) {
                kill();
                return;
            }
            // From here on, finished waits for the rest of the group, and the next signal kills.
            stopping = true;
            if (!processgroup::signalGroup(group, processgroup::Signal::Terminate))
                engine.terminate();
            killTimer.start();
        });
    }
#endif

    engine.start();
    // Waits without a time limit. A failed start has to return here, since no finished signal
    // would ever end the loop.
    if (!engine.waitForStarted(-1)) {
        const QString reason = engineprocess::startFailure(engine);
        // The shells' convention: 126 when the program exists but cannot be run, 127 when it is
        // not there.
        const int status = QFileInfo::exists(engine.program()) ? 126 : 127;
        return complain(
            status,
            QStringLiteral("the statistics engine could not be started: %1: %2").arg(shown(engine.program()), reason));
    }
    QCoreApplication::exec();
    // On Unix, QProcess gives the signal's number as the exit code after a crash: SIGKILL, 9,
    // becomes 137.
    if (engine.exitStatus() == QProcess::CrashExit)
        return 128 + engine.exitCode();
    return engine.exitCode();
}

int runAction(const CommandLine &line)
{
    switch (line.action) {
    case CommandLine::Action::Get:
        return getValue(line);
    case CommandLine::Action::Edit:
        return editKeys(line);
    case CommandLine::Action::List:
        return listKeys(line);
    case CommandLine::Action::Check:
        return checkFolder(line, false);
    case CommandLine::Action::RunEngine:
        return runEngine(line);
    case CommandLine::Action::History:
        return listHistory(line);
    case CommandLine::Action::Restore:
        return restoreVersion(line);
    case CommandLine::Action::Open:
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
    case CommandLine::Action::Usage:
        break;
    }
    // Reached for the actions that are not commands; main never passes these on.
    return exitstatus::WrongUse;
}

} // namespace

int runScriptCommand(const CommandLine &line)
{
    const int status = runAction(line);
    // Decided after the command is over, so status 74 does not mean that nothing happened: an edit
    // may already be saved when its "changed" cannot be printed.
    if (outputLost.isEmpty())
        return status;
    const QString why = QStringLiteral("standard output could not be written: %1").arg(outputLost);
    // The engine's status stays the program's; its output is the engine's own.
    if (line.action == CommandLine::Action::RunEngine)
        return complain(status, why);
    return complain(exitstatus::OutputLost, why);
}
