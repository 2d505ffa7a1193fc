// A small stand-in for the Scorekeep statistics engine: it reads scorekeep.cfg from its
// own directory, counts kills and deaths in the Quake 3 Arena game logs listed there,
// writes one statistics page and its four message logs. Relative paths in the file
// start at its working folder, which it inherits from whoever starts it.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Sections and keys match without regard to case; the first occurrence of a key wins.
class Config {
public:
    // Returns false and fills the error only when the file cannot be opened; lines that make no
    // sense are passed over. A comment is recognised only at the start of a line, so in "a=b ; c"
    // the value is "b ; c".
    bool load(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return false;
        }
        const QString text = QString::fromLocal8Bit(file.readAll());
        QString section;
        for (QString line : text.split(QLatin1Char('\n'))) {
            // Also drops the carriage return that a CRLF file leaves after the split at line
            // feeds.
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1String("//")))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                const qsizetype end = line.indexOf(QLatin1Char(']'));
                // "[Main] x" gives "main", and so does "[Main" without its bracket, where a length
                // of -1 takes the rest of the line.
                section = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toLower();
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Skips lines without an equals sign and those with nothing before it. Later equals
            // signs belong to the value: "a=b=c" stores "b=c" under a.
            if (eq <= 0)
                continue;
            // The line feed joins section and key without ambiguity, for neither can contain one
            // after the split. Lookups in value() must build the key in the same way.
            const QString key = section + QLatin1Char('\n') + line.left(eq).trimmed().toLower();
            if (!m_values.contains(key))
                m_values.insert(key, line.mid(eq + 1).trimmed());
        }
        return true;
    }

    // The fallback stands in only for a key that is absent. A key written with nothing after its
    // equals sign returns an empty string, which callers have to handle themselves.
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const
    {
        return m_values.value(section.toLower() + QLatin1Char('\n') + key.toLower(), fallback);
    }

    // Absent, empty and non-numeric values such as "12x" all give the fallback.
    int number(const QString &section, const QString &key, int fallback) const
    {
        bool ok = false;
        const int n = value(section, key).toInt(&ok);
        return ok ? n : fallback;
    }

private:
    QHash<QString, QString> m_values;
};

// One of the engine's message logs; the mask says where normal and severe messages go
// (1 file normal, 2 screen normal, 4 file severe, 8 screen severe).
class MessageLog {
public:
    // Clamping maps a negative mask to 0, which silences the log, and anything above 15 to 15,
    // which sends both kinds to both places.
    MessageLog(QString tag, QString path, int mask)
        : m_tag(std::move(tag)), m_path(std::move(path)), m_mask(std::clamp(mask, 0, 15))
    {
    }

    void normal(const QString &text) { add(text, false); }
    void severe(const QString &text) { add(text, true); }
    int severeCount() const { return m_severe; }

    // Appends this run's lines under a time heading, so earlier runs stay in the file. With
    // nothing collected the file is neither created nor touched. A failure goes to standard error
    // and does not change the exit status.
    void write() const
    {
        if (m_lines.isEmpty())
            return;
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "scorekeep: cannot write %s: %s\n", qPrintable(m_path),
                         qPrintable(file.errorString()));
            return;
        }
        QTextStream out(&file);
        out << "---- " << QDateTime::currentDateTime().toString(Qt::ISODate) << " ----\n";
        for (const QString &line : m_lines)
            out << line << '\n';
    }

private:
    // Screen output happens at once, while lines for the file are collected until write(). A mask
    // of 13 = 1 + 4 + 8 files both kinds but shows only severe ones on the screen; 5 = 1 + 4 shows
    // none.
    void add(const QString &text, bool isSevere)
    {
        if (isSevere)
            ++m_severe;
        const QString line = (isSevere ? QStringLiteral("SEVERE: ") : QString()) + text;
        if (m_mask & (isSevere ? 8 : 2)) {
            std::fprintf(stdout, "[%s] %s\n", qPrintable(m_tag), qPrintable(line));
            // Standard output is buffered when it goes to a pipe; flushing lets a reading program
            // see each message as it comes.
            std::fflush(stdout);
        }
        if (m_mask & (isSevere ? 4 : 1))
            m_lines << line;
    }

    QString m_tag;
    QString m_path;
    int m_mask;
    int m_severe = 0;
    QStringList m_lines;
};

struct Player {
    QString name;
    int kills = 0;
    int deaths = 0;
    int suicides = 0;
};

// Paths in the file may use either separator.
QString withSlashes(QString path)
{
#ifndef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return path;
}

// Relative paths start at the working folder.
QString resolvePath(const QString &path)
{
    // From the working folder /srv/q3, "../logs/games.log" becomes /srv/logs/games.log. An
    // absolute path is only cleaned.
    return QDir::cleanPath(QDir::current().absoluteFilePath(withSlashes(path)));
}

// "C:\Q3\templates\stats.htmlt" and "stats.htmlt" both give "stats".
QString fileName(const QString &path)
{
    QString name = path;
    // Done on every platform, since QFileInfo takes a backslash for an ordinary character outside
    // Windows.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).fileName();
}

// Only the last suffix goes: "stats.v2.htmlt" gives "stats.v2".
QString baseName(const QString &path) { return QFileInfo(fileName(path)).completeBaseName(); }

QString escapeHtml(const QString &text) { return text.toHtmlEscaped(); }

// Only colour words and hexadecimal colours reach the page.
QString safeColour(const QString &value, const QString &fallback)
{
    // Colours are put into quoted attributes without escaping, so the form admits no quotes or
    // blanks. "red" and "#C0C0C0" pass; an empty value does not match and gives the fallback.
    static const QRegularExpression form(QStringLiteral("^#?[0-9A-Za-z]{1,20}$"));
    return form.match(value).hasMatch() ? value : fallback;
}

// A name with Quake 3 colour codes (^0 to ^9) in the page's fun-name colours.
QString colouredName(const QString &name, const QStringList &nameColours)
{
    // "^1An^7a" becomes "An" in colour 1 and "a" in colour 7, each in its own font element. At
    // most one element is open at a time, so each new code closes the last. A caret without a
    // digit after it is printed as it stands.
    QString html;
    bool open = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('^') && i + 1 < name.size() && name.at(i + 1).isDigit()) {
            if (open)
                html += QStringLiteral("</font>");
            // The digit is used directly as an index, so the list needs all ten entries.
            html += QStringLiteral("<font color=\"%1\">").arg(nameColours.at(name.at(i + 1).digitValue()));
            open = true;
            ++i;
            continue;
        }
        // Escaping is done per character, after the colour codes are recognised in the raw text,
        // so the added markup is not escaped with the name.
        html += escapeHtml(QString(name.at(i)));
    }
    if (open)
        html += QStringLiteral("</font>");
    return html;
}

// Totals over all the game logs of a run. Players are keyed by their name as logged, colour codes
// and letter case included, so "^1Sarge" and "Sarge" are two players.
struct Tally {
    QMap<QString, Player> players;
    int games = 0;
    int kills = 0;
};

// Adds one log to the tally. It returns false only if the file cannot be opened, and then the
// tally is unchanged; lines of other kinds are counted but otherwise ignored.
bool readGameLog(const QString &path, Tally &tally, MessageLog &parserLog)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        parserLog.severe(QStringLiteral("Cannot read game log %1: %2").arg(path, file.errorString()));
        return false;
    }
    // For "0:05 Kill: 2 3 7: Anarki killed Sarge by MOD_ROCKET" the groups are Anarki, Sarge and
    // MOD_ROCKET. The first group is greedy, so a name that itself contains " killed " is split at
    // the last place that still fits.
    static const QRegularExpression kill(
        QStringLiteral("^\\s*\\d+:\\d+\\s*Kill:\\s*-?\\d+\\s+-?\\d+\\s+-?\\d+:\\s*(.*) killed (.*) by (\\S+)\\s*$"));
    static const QRegularExpression initGame(QStringLiteral("^\\s*\\d+:\\d+\\s*InitGame:"));
    int lines = 0;
    int kills = 0;
    int games = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        ++lines;
        if (initGame.match(line).hasMatch()) {
            ++games;
            continue;
        }
        const QRegularExpressionMatch m = kill.match(line);
        if (!m.hasMatch())
            continue;
        ++kills;
        const QString killer = m.captured(1).trimmed();
        const QString victim = m.captured(2).trimmed();
        // Indexing creates the player on first sight with zero counts, which is why the name is
        // set each time.
        Player &dead = tally.players[victim];
        dead.name = victim;
        ++dead.deaths;
        // A death by the world or by one's own hand gives nobody a kill. It still counts in the
        // log's kill total, so the page's total can exceed the sum of its Kills column.
        if (killer == QLatin1String("<world>") || killer == victim) {
            ++dead.suicides;
            continue;
        }
        Player &winner = tally.players[killer];
        winner.name = killer;
        ++winner.kills;
    }
    tally.games += games;
    tally.kills += kills;
    parserLog.normal(
        QStringLiteral("Read %1: %2 lines, %3 games, %4 kills.").arg(path).arg(lines).arg(games).arg(kills));
    return true;
}

// Builds the whole page in memory and then writes it, returning false if the directory or the file
// fails. Missing or unusable settings fall back to defaults and do not stop it.
bool writePage(const Config &cfg, const Tally &tally, MessageLog &mainLog, MessageLog &templateLog)
{
    const QString destDir =
        resolvePath(cfg.value(QStringLiteral("Main"), QStringLiteral("dest_path"), QStringLiteral("output")));
    // Creates missing parent folders too, and succeeds if the directory is already there.
    if (!QDir().mkpath(destDir)) {
        mainLog.severe(QStringLiteral("Cannot create the output directory %1.").arg(destDir));
        return false;
    }
    QString ext = cfg.value(QStringLiteral("HTML"), QStringLiteral("file_ext"), QStringLiteral(".html"));
    // A key that is present but empty bypasses the fallback above. "htm" and ".htm" both end up as
    // ".htm".
    if (ext.isEmpty())
        ext = QStringLiteral(".html");
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    QString pageName =
        cfg.value(QStringLiteral("TEMPLATES"), QStringLiteral("main_template0"), QStringLiteral("stats"));
    // Only the template's name is used, so a main template of "templates/stats.htmlt" with the
    // default extension gives stats.html in the output directory.
    pageName = baseName(pageName);
    if (pageName.isEmpty())
        pageName = QStringLiteral("stats");
    const QString pagePath = QDir(destDir).filePath(pageName + ext);
    templateLog.normal(
        QStringLiteral("Built-in page layout used for %1 (templates are not read by this engine).").arg(pageName));

    const auto colour = [&](const char *key, const char *fallback) {
        return safeColour(cfg.value(QStringLiteral("HTML"), QString::fromLatin1(key)), QString::fromLatin1(fallback));
    };
    // Settings name0 to name9, in order, so that a colour code's digit finds its own colour in
    // colouredName.
    QStringList nameColours;
    for (int i = 0; i < 10; ++i)
        nameColours << safeColour(cfg.value(QStringLiteral("HTML"), QStringLiteral("name%1").arg(i)),
                                  QStringLiteral("#FFFFFF"));
    // The three colours serve the Player, Kills and Deaths columns, in the header and in every
    // row.
    QStringList columns;
    const char *columnDefaults[] = {"#202020", "#404040", "#606060"};
    for (int i = 0; i < 3; ++i)
        columns << safeColour(cfg.value(QStringLiteral("KILL TABLES"), QStringLiteral("column%1").arg(i)),
                              QString::fromLatin1(columnDefaults[i]));

    QString body =
        QStringLiteral("<body bgcolor=\"%1\" text=\"%2\" link=\"%3\" vlink=\"%4\" alink=\"%5\"")
            .arg(colour("bg_color", "#000000"), colour("text_color", "#C0C0C0"), colour("link_color", "#0000FF"),
                 colour("vlink_color", "#FF0000"), colour("alink_color", "#00FF00"));
    // Any folder in the setting is dropped: "C:\pics\back.jpg" is referred to as images/back.jpg.
    // The picture itself is not copied here.
    const QString image = fileName(cfg.value(QStringLiteral("HTML"), QStringLiteral("bg_image")));
    if (!image.isEmpty())
        body += QStringLiteral(" background=\"images/%1\"").arg(escapeHtml(image));
    body += QLatin1Char('>');

    QList<Player> ranking = tally.players.values();
    // More kills come first, then fewer deaths, so 10 kills with 3 deaths ranks above 10 with 5.
    // Names are unique in the map, so the last comparison settles every remaining tie and the
    // order is the same on each run.
    std::sort(ranking.begin(), ranking.end(), [](const Player &a, const Player &b) {
        if (a.kills != b.kills)
            return a.kills > b.kills;
        if (a.deaths != b.deaths)
            return a.deaths < b.deaths;
        return a.name < b.name;
    });

    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Quake 3 Arena Statistics</title></head>\n"
        << body << "\n<h1>Quake 3 Arena Statistics</h1>\n"
        << "<p>" << tally.games << " games, " << tally.kills << " kills.</p>\n"
        << "<table>\n<tr><th bgcolor=\"" << columns[0] << "\">Player</th><th bgcolor=\"" << columns[1]
        << "\">Kills</th><th bgcolor=\"" << columns[2] << "\">Deaths</th></tr>\n";
    for (const Player &p : ranking) {
        out << "<tr><td bgcolor=\"" << columns[0] << "\">" << colouredName(p.name, nameColours) << "</td><td bgcolor=\""
            << columns[1] << "\">" << p.kills << "</td><td bgcolor=\"" << columns[2] << "\">" << p.deaths
            << "</td></tr>\n";
    }
    out << "</table>\n<p>Generated " << QDateTime::currentDateTime().toString(Qt::ISODate)
        << ".</p>\n</body>\n</html>\n";
    out.flush();

    // Opening truncates an earlier page of the same name, so it comes only after the new text is
    // complete.
    QFile page(pagePath);
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(html.toUtf8()) < 0) {
        mainLog.severe(QStringLiteral("Cannot write the page %1: %2").arg(pagePath, page.errorString()));
        return false;
    }
    mainLog.normal(QStringLiteral("Wrote %1 (%2 players).").arg(pagePath).arg(ranking.size()));
    return true;
}

} // namespace

// Returns 2 when the settings cannot be read, 1 when a game log or the page failed, and 0
// otherwise. The message logs are written only at the very end, so a return of 2 leaves none.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString home = QCoreApplication::applicationDirPath();
    const QString cfgPath = QDir(home).filePath(QStringLiteral("scorekeep.cfg"));

    Config cfg;
    QString error;
    // A missing file or a directory fails the first test and leaves the error empty; the message
    // then ends after the path.
    if (!QFileInfo(cfgPath).isFile() || !cfg.load(cfgPath, &error)) {
        std::fprintf(stderr, "scorekeep: cannot read %s%s%s\n", qPrintable(cfgPath), error.isEmpty() ? "" : ": ",
                     qPrintable(error));
        return 2;
    }

    // The log files lie beside the program, while game logs and the output directory are resolved
    // from the working folder. The fallback is the mask used when the setting is absent or not a
    // number.
    const auto log = [&](const char *tag, const char *file, const char *key, int fallback) {
        return MessageLog(QString::fromLatin1(tag), QDir(home).filePath(QString::fromLatin1(file)),
                          cfg.number(QStringLiteral("Main"), QString::fromLatin1(key), fallback));
    };
    MessageLog mainLog = log("main", "scorekeep.log.txt", "use_main_log", 15);
    MessageLog parserLog = log("logparser", "logparser.log.txt", "use_logparser_log", 13);
    MessageLog templateLog = log("templateparser", "templateparser.log.txt", "use_templateparser_log", 13);
    MessageLog rankLog = log("custrank", "custrank.log.txt", "use_customrank_log", 5);

    mainLog.normal(QStringLiteral("Scorekeep stand-in started with %1.").arg(cfgPath));

    Tally tally;
    bool allLogsRead = true;
    const int logCount = cfg.number(QStringLiteral("Logs"), QStringLiteral("number_of_logs"), 0);
    if (logCount <= 0)
        parserLog.severe(QStringLiteral("No game logs are listed."));
    // Entries count from 0, so a number of 2 reads logpath0 and logpath1. An entry without a path
    // is reported but does not fail the run, and one unreadable log does not keep the others from
    // being counted.
    for (int i = 0; i < logCount; ++i) {
        const QString entry = cfg.value(QStringLiteral("Logs"), QStringLiteral("logpath%1").arg(i));
        if (entry.isEmpty()) {
            parserLog.severe(QStringLiteral("Game log %1 has no path.").arg(i));
            continue;
        }
        if (!readGameLog(resolvePath(entry), tally, parserLog))
            allLogsRead = false;
    }

    if (cfg.number(QStringLiteral("Main"), QStringLiteral("use_cust_rank"), 0) == 1)
        rankLog.normal(QStringLiteral("Custom ranking from %1 is not computed by this engine; plain kill ranking used.")
                           .arg(cfg.value(QStringLiteral("Main"), QStringLiteral("cust_rank_template"))));
    else
        rankLog.normal(QStringLiteral("Custom ranking is switched off."));

    // The page is written even after an unreadable log, from whatever was counted.
    const bool written = writePage(cfg, tally, mainLog, templateLog);
    const bool whole = written && allLogsRead;
    mainLog.normal(whole ? QStringLiteral("Finished.") : QStringLiteral("Finished with errors."));

    // Comes after the last message, since lines added later would not reach the files.
    for (const MessageLog *l : {&rankLog, &mainLog, &parserLog, &templateLog})
        l->write();
    // A game log that could not be read makes the run a failed one, even with a page.
    return whole ? 0 : 1;
}
