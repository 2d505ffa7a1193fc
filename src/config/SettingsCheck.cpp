/*
 * Compares a settings document with the disk and with its own key lists, and returns what it finds
 * as problems. check() builds one Checker, whose run() calls the checks in a fixed order; that is
 * also the order of the problems within each severity. A typical check takes section and key from
 * a schema row, reads the value, resolves it from the engine folder and asks the disk. Findings
 * gather in two lists, errors and warnings, which run() joins at the end. The settings are only
 * read; the disk is touched just by short-lived probe files.
 */
#include "config/SettingsCheck.h"

#include "config/IniDocument.h"
#include "config/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace settingscheck {

namespace {

using schema::Setting;

// The extension a template named without one has.
const QString TemplateSuffix = QStringLiteral(".htmlt");

// For message text; the checks go on working with the path as it was before this.
QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Numbers start at 0, so the first entry of the stem logpath is logpath0.
QString numbered(const QString &stem, int index) { return stem + QString::number(index); }

// Why a file cannot be read, or empty when it can.
QString unreadable(const QString &path)
{
    // Each reason is the end of a sentence the caller begins ("The game log X does not exist"),
    // hence no capital and no full stop. The tests go from the plainest reason to the least plain,
    // so the first that applies is the one to show.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("does not exist");
    if (info.isDir())
        return QStringLiteral("is a folder, not a file");
    if (!info.isFile())
        return QStringLiteral("is not a regular file");
    // Opening the file is the real test, since permission flags alone do not show a lock or a
    // failing drive. The file closes again when it goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    return {};
}

// The folder itself, or the nearest folder above it that exists.
QString nearestExisting(QString path)
{
    // With only /a on disk, /a/b/c steps to /a/b and then to /a, which is returned.
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        // The parent of a root is the root itself. Without this stop a root that does not exist,
        // such as a drive that is not there, would keep the loop going for ever.
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

// Good for one run: the two problem lists only grow, so a second run() would report everything
// twice. Settings and folder are held by reference and must outlive the object.
class Checker {
public:
    Checker(const IniDocument &settings, const EngineFolder &folder) : m_settings(settings), m_folder(folder) {}

    QList<Problem> run()
    {
        checkEngine();
        checkGameLogs();
        checkTemplates();
        checkWritableFolder(Setting::DestPath, QStringLiteral("output folder"), true);
        // A database folder that is not in use may be missing or read-only without harm, so it is
        // looked at only when the switch is on.
        if (switchedOn(Setting::UseDatabase))
            checkWritableFolder(Setting::DbPath, QStringLiteral("database folder"), false);
        checkBackgroundImage();
        // Takes the lists from the schema rather than by name, so a new row of the List form has
        // its length checked without a change here.
        for (const schema::Key &row : schema::keys())
            if (row.form == schema::Form::List)
                checkListLength(row);
        checkDuplicateKeys();
        return m_errors + m_warnings;
    }

private:
    // found, when given, tells a missing key from one that is there but empty; the text alone does
    // not show the difference to the list checks.
    QString value(const schema::Key &row, const QString &key, bool *found = nullptr) const
    {
        return m_settings.text(row.section.toLatin1(), key, found);
    }
    QString value(Setting id) const { return value(schema::row(id), schema::row(id).key); }

    // Only the number 1 is on: 0, 2 and -1 are all off. A text that is no whole number, an empty
    // one included, falls back to the first factory default, and a row without defaults then
    // counts as 0, which is off.
    bool switchedOn(Setting id) const
    {
        bool ok = false;
        qint64 number = value(id).trimmed().toLongLong(&ok);
        if (!ok)
            number = schema::row(id).defaults.value(0).toLongLong();
        return number == 1;
    }

    // Relative paths start at the engine folder; either separator is one, as for the engine.
    QString resolved(const QString &path) const
    {
        return programpaths::resolve(m_folder.programDirectory, schema::nativePath(path));
    }

    // The key is passed apart from the row because an entry such as logpath3 has no row of its
    // own: it shares the section and setting of its list, and element says which entry is meant.
    void add(Severity severity, const schema::Key &row, const QString &key, const QString &message, int element = -1)
    {
        (severity == Severity::Error ? m_errors : m_warnings)
            << Problem{severity, row.section, key, message, row.id, element};
    }

    // The entries of a counted list as the engine reads them: the count's number of
    // numbered keys, those missing left out (checkListLength names them).
    struct Entry {
        // The number in the key, not the position in the list returned. With a count of 3 and
        // entry 1 missing, the list holds two entries with the indexes 0 and 2, so messages must
        // use this field.
        int index;
        QString value;
    };
    QList<Entry> entries(const schema::Key &row) const
    {
        // A count that is not a number, zero or negative gives an empty list. That is no error
        // here; checkListLength and checkGameLogs speak about the count itself.
        QList<Entry> list;
        bool ok = false;
        const int count = value(row, row.key).trimmed().toInt(&ok);
        for (int i = 0; ok && i < count; ++i) {
            bool found = false;
            const QString text = value(row, numbered(row.entryStem, i), &found);
            if (found)
                list << Entry{i, text};
        }
        return list;
    }

    // The problem is put together by hand instead of through add(), because the engine has no
    // schema row. Its empty section is what makes settingName() show the bare file name.
    void checkEngine()
    {
        // The folder test has to come before the executable one: on Unix a folder usually carries
        // the execute permission too and would pass as a program.
        const QFileInfo engine(m_folder.enginePath);
        QString reason;
        if (!engine.exists())
            reason = QStringLiteral("The statistics engine %1 is not in the engine folder.");
        else if (engine.isDir())
            reason = QStringLiteral("The statistics engine %1 is a folder, not a program.");
        else if (!engine.isExecutable())
            reason = QStringLiteral("The statistics engine %1 is not marked as executable.");
        if (!reason.isEmpty())
            m_errors << Problem{Severity::Error, {}, engine.fileName(), reason.arg(shown(m_folder.enginePath)), {}, -1};
    }

    void checkGameLogs()
    {
        const schema::Key &row = schema::row(Setting::LogPaths);
        const QList<Entry> logs = entries(row);
        for (const Entry &log : logs) {
            const QString key = numbered(row.entryStem, log.index);
            // Caught before the path is resolved, since there is no file to name in the message.
            // The message counts from 1 and the key from 0: the entry with index 0 is "Game log
            // 1".
            if (log.value.isEmpty()) {
                add(Severity::Error, row, key,
                    QStringLiteral("Game log %1 of the list has no file name.").arg(log.index + 1), log.index);
                continue;
            }
            const QString path = resolved(log.value);
            const QString reason = unreadable(path);
            if (!reason.isEmpty())
                add(Severity::Error, row, key, QStringLiteral("The game log %1 %2.").arg(shown(path), reason),
                    log.index);
        }
        bool ok = false;
        // toInt() sets ok before the right side of && reads it. A count that is no number also
        // gives 0, but with ok false, and is left to checkListLength so that it is not reported
        // twice.
        if (value(row, row.key).trimmed().toInt(&ok) <= 0 && ok)
            add(Severity::Warning, row, row.key,
                QStringLiteral("No game logs are listed: the engine has nothing to read."));
    }

    void checkTemplates()
    {
        const schema::Key &folderRow = schema::row(Setting::SrcPath);
        const QString folder = resolved(value(Setting::SrcPath));
        const QFileInfo info(folder);
        if (!info.isDir()) {
            add(Severity::Error, folderRow, folderRow.key,
                info.exists() ? QStringLiteral("The template folder %1 is a file, not a folder.").arg(shown(folder))
                              : QStringLiteral("The template folder %1 does not exist.").arg(shown(folder)));
            // One error stands for the whole folder; going on would add a warning for every
            // template looked for in it.
            return;
        }
        for (Setting id : {Setting::MainTemplates, Setting::MapTemplates, Setting::GameTemplates}) {
            const schema::Key &row = schema::row(id);
            for (const Entry &entry : entries(row))
                checkTemplate(folder, row, numbered(row.entryStem, entry.index), entry.value, entry.index);
        }
        for (Setting id : {Setting::GameListTemplate, Setting::GameListLoopTemplate, Setting::LastGameTemplate,
                           Setting::PlayerTemplate}) {
            const schema::Key &row = schema::row(id);
            checkTemplate(folder, row, row.key, value(id), -1);
        }
        // The custom rank template counts only while its switch is on, so a stale name there
        // raises no warning otherwise.
        if (switchedOn(Setting::UseCustomRank)) {
            const schema::Key &row = schema::row(Setting::CustomRankTemplate);
            checkTemplate(folder, row, row.key, value(Setting::CustomRankTemplate), -1);
        }
    }

    // A template is named with or without its extension, inside the template
    // folder or by a path of its own; a relative path with a folder in it may
    // also start at the engine folder.
    void checkTemplate(const QString &folder, const schema::Key &row, const QString &key, const QString &name,
                       int element)
    {
        // An unnamed template is passed over without a problem, unlike a game log without a name.
        if (name.trimmed().isEmpty())
            return;
        // Tries the name as written, then with the extension added: "main" is found as main or
        // main.htmlt. A folder of that name does not count.
        const auto found = [](const QString &path) {
            return QFileInfo(path).isFile() || QFileInfo(path + TemplateSuffix).isFile();
        };
        const QString native = schema::nativePath(name);
        // absoluteFilePath() leaves an absolute path as it is, so a template with a full path of
        // its own is not looked for under the template folder.
        const QString path = QDir(folder).absoluteFilePath(native);
        // "sub/main" is tried in the template folder and then from the engine folder; plain "main"
        // is tried in the template folder only.
        if (found(path) || (native.contains(QDir::separator()) && found(resolved(native))))
            return;
        // Names the file a reader would look for: "page" is reported as page.htmlt, while
        // "page.txt" keeps its own extension.
        const QString expected = QFileInfo(path).suffix().isEmpty() ? path + TemplateSuffix : path;
        add(Severity::Warning, row, key, QStringLiteral("The template %1 does not exist.").arg(shown(expected)),
            element);
    }

    // The folder, or the one it would be made in, must take a new file: probed
    // with a temporary file that goes again at once.
    void checkWritableFolder(Setting id, const QString &what, bool checkFreeSpace)
    {
        const schema::Key &row = schema::row(id);
        const QString folder = resolved(value(id));
        // The folder need not exist yet. For /out/a/b with only /out on disk, the probe, the
        // message and the free space all go by /out.
        const QString existing = nearestExisting(folder);
        const QFileInfo info(existing);
        QString message;
        if (!info.isDir()) {
            message =
                QStringLiteral("The %1 %2 cannot be made: %3 is a file.").arg(what, shown(folder), shown(existing));
        } else {
            // Qt replaces the XXXXXX with characters that make the name unique, so no existing
            // file is overwritten. The probe's destructor removes the file at the end of this
            // block, before the free space is measured.
            QTemporaryFile probe(QDir(existing).filePath(QStringLiteral(".rosterpilot-check-XXXXXX")));
            if (!probe.open())
                message = existing == folder
                              ? QStringLiteral("No file can be made in the %1 %2 (%3).")
                                    .arg(what, shown(folder), probe.errorString())
                              : QStringLiteral("The %1 %2 cannot be made: no file can be made in %3 (%4).")
                                    .arg(what, shown(folder), shown(existing), probe.errorString());
        }
        if (!message.isEmpty()) {
            add(Severity::Error, row, row.key, message);
            return;
        }
        if (!checkFreeSpace)
            return;
        // Asked of the folder that exists, as the wanted one may still have to be made. A negative
        // size means unknown and gives no warning; neither does exactly the minimum. With the
        // default minimum, 5767168 free bytes are reported as 5.5 MB.
        const QStorageInfo volume(existing);
        if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < m_folder.minimumFreeBytes)
            add(Severity::Warning, row, row.key,
                QStringLiteral("Only %1 MB are free for the %2 %3.")
                    .arg(QString::number(double(volume.bytesAvailable()) / (1024 * 1024), 'f', 1), what,
                         shown(folder)));
    }

    void checkBackgroundImage()
    {
        const schema::Key &row = schema::row(Setting::BgImage);
        const QString image = value(Setting::BgImage).trimmed();
        // No image is a valid choice. One that is named but cannot be read is a warning, so it
        // does not make hasErrors() true.
        if (image.isEmpty())
            return;
        const QString path = resolved(image);
        const QString reason = unreadable(path);
        if (!reason.isEmpty())
            add(Severity::Warning, row, row.key,
                QStringLiteral("The background image %1 %2.").arg(shown(path), reason));
    }

    // The count and the numbered keys of a list agree: a key below the count
    // that is missing reads as empty, one at or past it is never read.
    void checkListLength(const schema::Key &row)
    {
        // A file without the count is left to the load's factory list.
        bool present = false;
        const QString countText = value(row, row.key, &present);
        bool ok = false;
        const int count = countText.trimmed().toInt(&ok);
        // Without a usable count neither a missing nor a surplus entry can be told, so the check
        // ends either way; only a count that is present but unreadable gets a warning.
        if (!ok) {
            if (present)
                add(Severity::Warning, row, row.key,
                    QStringLiteral("\"%1\" is not a number of entries: the engine reads none.").arg(countText));
            return;
        }
        // With a count of 3 and the entries 0 and 2 in the file, entry 1 is reported here. A
        // negative count skips this loop.
        for (int i = 0; i < count; ++i) {
            bool found = false;
            value(row, numbered(row.entryStem, i), &found);
            if (!found)
                add(Severity::Warning, row, numbered(row.entryStem, i),
                    QStringLiteral("%1 is %2, but %3 is missing: the engine reads it as empty.")
                        .arg(row.key)
                        .arg(count)
                        .arg(numbered(row.entryStem, i)),
                    i);
        }
        for (const QByteArray &name : m_settings.keyNames(row.section.toLatin1())) {
            const QString key = QString::fromLatin1(name);
            if (!key.startsWith(row.entryStem, Qt::CaseInsensitive))
                continue;
            const QString digits = key.mid(row.entryStem.size());
            const int index = digits.toInt(&ok);
            // toInt() also takes a sign, so the first character must be a digit for the key to be
            // an entry: logpath+3 is none. With a count of 2, logpath1 is passed over and logpath2
            // is reported.
            if (!ok || digits.isEmpty() || !digits.front().isDigit() || index < count)
                continue;
            add(Severity::Warning, row, key,
                QStringLiteral("%1 is past %2 (%3): the engine does not read it.").arg(key, row.key).arg(count), -1);
        }
    }

    // The setting a key of the file belongs to, and its entry or number.
    static void settingOf(const QString &section, const QString &key, Problem *problem)
    {
        // When no row fits, as with a key the schema does not know, the problem keeps its empty
        // setting and -1.
        for (const schema::Key &row : schema::keys()) {
            if (row.section != section)
                continue;
            if (key.compare(row.key, Qt::CaseInsensitive) == 0) {
                problem->setting = row.id;
                problem->element = row.numberedStem.isEmpty() ? -1 : row.element;
                return;
            }
            // Cut off before the stem is compared, so the digits mean something only if the
            // startsWith() test below holds as well. ok comes before front(), which needs a text
            // that is not empty.
            const QString digits = key.mid(row.entryStem.size());
            bool ok = false;
            const int index = digits.toInt(&ok);
            if (row.form == schema::Form::List && key.startsWith(row.entryStem, Qt::CaseInsensitive) && ok
                && digits.front().isDigit()) {
                problem->setting = row.id;
                problem->element = index;
                return;
            }
        }
    }

    // The engine reads the first of two lines of one key; the section clearing of
    // a save drops the others only where the save writes the key again.
    void checkDuplicateKeys()
    {
        QStringList sections;
        // Several rows share a section; taking it once keeps a double key from being reported once
        // per row.
        for (const schema::Key &row : schema::keys())
            if (!sections.contains(row.section))
                sections << row.section;
        sections << schema::UserVarsSection;
        for (const QString &section : sections) {
            // Counts by lower-case name, so LogPath0 and logpath0 are one key set twice. QHash has
            // no order of its own; the separate list keeps the first spelling of each name and the
            // order in which the names came.
            QHash<QByteArray, int> seen;
            QList<QByteArray> order;
            for (const QByteArray &name : m_settings.keyNames(section.toLatin1())) {
                const QByteArray folded = name.toLower();
                if (seen[folded]++ == 0)
                    order << name;
            }
            for (const QByteArray &name : order) {
                const int times = seen.value(name.toLower());
                if (times < 2)
                    continue;
                const QString key = m_settings.decoded(name);
                Problem problem{Severity::Warning,
                                section,
                                key,
                                QStringLiteral("%1 is set %2 times in [%3]: the engine reads the first.")
                                    .arg(key)
                                    .arg(times)
                                    .arg(section),
                                {},
                                -1};
                settingOf(section, key, &problem);
                m_warnings << problem;
            }
        }
    }

    const IniDocument &m_settings;
    const EngineFolder &m_folder;
    // Kept apart so that errors come first without sorting, each list in the order of the checks.
    QList<Problem> m_errors;
    QList<Problem> m_warnings;
};

} // namespace

QList<Problem> check(const IniDocument &settings, const EngineFolder &folder)
{
    return Checker(settings, folder).run();
}

bool hasErrors(const QList<Problem> &problems) { return count(problems, Severity::Error) > 0; }

int count(const QList<Problem> &problems, Severity severity)
{
    // An empty list gives 0, so hasErrors() is false for it, as it is for warnings alone.
    return int(std::count_if(problems.begin(), problems.end(),
                             [severity](const Problem &problem) { return problem.severity == severity; }));
}

QString settingName(const Problem &problem)
{
    return problem.section.isEmpty() ? problem.key : QStringLiteral("[%1] %2").arg(problem.section, problem.key);
}

} // namespace settingscheck
