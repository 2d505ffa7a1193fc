/*
 * Turns the argument list into one CommandLine value: the action asked for, its operands and the
 * folder to work on. The options are declared first, then checks run in a fixed order: parse
 * errors, the folder count, help and version, the choice of a single command, and last the options
 * that go with a certain command. A failed check ends the parse with action Usage and a text to
 * show. Nothing is printed or loaded here; SECTION/KEY texts are handed on unchecked, and the
 * command that uses them refuses bad ones.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// Appended for --help but not to a usage error's text. The numbers repeat the constants in
// ScriptCommands.h, so both have to change together.
const QString ExitStatuses =
    QStringLiteral("\nWithout a command the window opens on the folder. A key is SECTION/KEY,\n"
                   "section and key in any case. --set and --del make all their changes in\n"
                   "one save, the window's own, and print \"changed\" or \"unchanged\" last.\n"
                   "\n"
                   "Exit status:\n"
                   "  0   done\n"
                   "  1   --get: the key is not in the file; --check, --check-first: the\n"
                   "      settings have errors\n"
                   "      --restore: no previous version N\n"
                   "  2   wrong use, or a value the setting's form does not take\n"
                   "  65  scorekeep.cfg cannot be used (missing, not a regular file, too large,\n"
                   "      unreadable)\n"
                   "  73  scorekeep.cfg cannot be written\n"
                   "  74  standard output refused what was printed (a full disk, say)\n"
                   "  75  busy: another save holds the file, or the file keeps changing\n"
                   "  --run-engine exits with the engine's status (128 + the signal's number\n"
                   "  when a signal ended it; 126 or 127 when it cannot be started).\n");

} // namespace

// The returns share one local, line, whose action starts as Open. Usage, Help and Version return
// before the folder is worked out, so programDirectory is empty then.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &executableFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the settings of the Scorekeep statistics engine and runs it."));
    // Without Qt's --help-all: its window-system options cannot be read here, before
    // the window system starts.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();

    // The third argument, the value's name, is what makes an option take a value; an option
    // declared without one is a plain switch.
    const QCommandLineOption get(QStringLiteral("get"),
                                 QStringLiteral("Prints the key's value as the engine reads it, in UTF-8."),
                                 QStringLiteral("SECTION/KEY"));
    const QCommandLineOption set(
        QStringLiteral("set"),
        QStringLiteral("Sets the key: its line replaced in place, a new key at the end of its section, a new "
                       "section at the end of the file. A setting of the window takes only a value of its form. "
                       "May be repeated."),
        QStringLiteral("SECTION/KEY=VALUE"));
    const QCommandLineOption del(QStringLiteral("del"), QStringLiteral("Removes the key's line. May be repeated."),
                                 QStringLiteral("SECTION/KEY"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("With --set, --del or --restore: prints the change as a unified diff and writes nothing."));
    const QCommandLineOption history(
        QStringLiteral("history"),
        QStringLiteral("Prints the previous versions that saves kept, newest first: number, time and size in "
                       "bytes, separated by tabs."));
    const QCommandLineOption restore(
        QStringLiteral("restore"),
        QStringLiteral("Saves previous version N back as the file, in one save, itself kept as a version."),
        QStringLiteral("N"));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Prints every key as SECTION/KEY=VALUE, in file order."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("With --list: one JSON object of sections of keys."));
    const QCommandLineOption runEngine(
        QStringLiteral("run-engine"),
        QStringLiteral("Runs the engine in its folder as Create Stats does, its output on standard output, "
                       "and exits with its status. SIGINT and SIGTERM stop the engine first."));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Checks the settings against the engine folder: the engine, the game logs, the templates, "
                       "the output and database folders, the background image, free space and keys set twice. "
                       "Prints one problem a line, \"error:\" or \"warning:\" and its key."));
    const QCommandLineOption checkFirst(
        QStringLiteral("check-first"),
        QStringLiteral("With --run-engine: checks the settings first, the problems on standard error, and runs "
                       "the engine only when there is no error."));
    // An option missing from this list would be unknown to parse(), and asking isSet() about it
    // would find nothing. The order here is the order in the help text.
    for (const QCommandLineOption *option :
         {&get, &set, &del, &dryRun, &list, &json, &check, &runEngine, &checkFirst, &history, &restore})
        parser.addOption(*option);
    // This only describes the folder in the help text; parse() takes any number of positional
    // arguments, so they are counted below.
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QStringLiteral("The engine's folder, holding scorekeep.cfg (default: the program's own folder)."),
        QStringLiteral("[folder]"));

    CommandLine line;
    // Overwrites an action already chosen, so a command followed by a failed check cannot run by
    // accident.
    const auto usage = [&](const QString &reason) {
        line.action = CommandLine::Action::Usage;
        line.text = reason + QLatin1Char('\n') + parser.helpText();
        return line;
    };
    // parse() and not process(), which would print the error or the version and end the program
    // itself, leaving the caller no say in the stream or exit status.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    const QStringList folders = parser.positionalArguments();
    // An unquoted path with a space, such as My Stats, arrives as two folders and ends here. The
    // test precedes help, so --help with two folders is a usage error too.
    if (folders.size() > 1)
        return usage(QStringLiteral("Only one folder can be given."));
    // Help wins over a command given beside it: --help --list prints the help and exits with 0.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = parser.helpText() + ExitStatuses;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        // Both must be set on the application before the parse, as main does.
        line.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                    + QLatin1Char('\n');
        return line;
    }

    // One command a call; a new command is one more row.
    const std::vector<std::pair<CommandLine::Action, bool>> commands = {
        {CommandLine::Action::Get, parser.isSet(get)},
        {CommandLine::Action::Edit, parser.isSet(set) || parser.isSet(del)},
        {CommandLine::Action::List, parser.isSet(list)},
        {CommandLine::Action::Check, parser.isSet(check)},
        {CommandLine::Action::RunEngine, parser.isSet(runEngine)},
        {CommandLine::Action::History, parser.isSet(history)},
        {CommandLine::Action::Restore, parser.isSet(restore)},
    };
    for (const auto &[action, given] : commands) {
        if (!given)
            continue;
        // Still Open means that no earlier row was given. With --list --check the List row sets
        // the action, then the Check row finds it taken and refuses. --set and --del share a row,
        // so they may be mixed.
        if (line.action != CommandLine::Action::Open)
            return usage(QStringLiteral(
                "Only one of --get, --set or --del, --list, --check, --run-engine, --history and --restore can be "
                "given."));
        line.action = action;
    }
    if (parser.isSet(dryRun) && line.action != CommandLine::Action::Edit && line.action != CommandLine::Action::Restore)
        return usage(QStringLiteral("--dry-run goes with --set, --del or --restore."));
    // value() gives the last of several, so a repeated option is refused here instead of silently
    // dropping the earlier number.
    if (parser.values(restore).size() > 1)
        return usage(QStringLiteral("--restore takes one number."));
    if (parser.isSet(restore)) {
        bool number = false;
        line.restoreNumber = parser.value(restore).toInt(&number);
        // toInt() clears number for text such as 2x and for a number too large for an int; 0 and
        // negatives fail the second test. Whether that version exists is found out when the
        // command runs.
        if (!number || line.restoreNumber < 1)
            return usage(QStringLiteral("--restore takes the number of a previous version, as --history lists it."));
    }
    if (parser.isSet(json) && line.action != CommandLine::Action::List)
        return usage(QStringLiteral("--json goes with --list."));
    if (parser.isSet(checkFirst) && line.action != CommandLine::Action::RunEngine)
        return usage(QStringLiteral("--check-first goes with --run-engine."));
    if (parser.values(get).size() > 1)
        return usage(QStringLiteral("--get takes one key."));
    // Empty when --get was not given, and also for --get= with nothing after it, which getValue
    // then refuses as naming no section.
    line.key = parser.value(get);
    line.settings = parser.values(set);
    line.deletions = parser.values(del);
    line.dryRun = parser.isSet(dryRun);
    line.json = parser.isSet(json);
    line.checkFirst = parser.isSet(checkFirst);

    const QString folder = folders.isEmpty() ? executableFolder : folders.constFirst();
    line.folderGiven = !folders.isEmpty();
    // A relative folder is resolved against the current directory now, so a later change of
    // directory does not matter. From /home/u, ../stats/ becomes /home/stats; symbolic links are
    // not resolved.
    line.programDirectory = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return line;
}
