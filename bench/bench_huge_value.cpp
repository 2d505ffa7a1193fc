// One value of 20 MB in scorekeep.cfg, held in turn by a user variable, a text
// box, a list box and a list view: opening the file in the real window, showing
// each of the eight tabs and saving. Target: each at most one second.

#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The value's size in MB; another may be named on the command line (for profiling).
qsizetype valueBytes = 20 * 1024 * 1024;
constexpr double TargetMs = 1000.0;

// Words, figures, markup and blanks, as a long template value would hold them.
QByteArray hugeValue()
{
    const QByteArray phrase = "frag <b>%player%</b> 1234 kills; ";
    QByteArray value;
    value.reserve(valueBytes);
    while (value.size() + phrase.size() <= valueBytes)
        value += phrase;
    return value + "end"; // blanks at either end are not part of a value
}

struct Case {
    const char *name;
    QByteArray before; // lines before the value
    QByteArray key;    // the key line up to "="
};

double msSince(const QElapsedTimer &clock) { return double(clock.nsecsElapsed()) / 1e6; }

const char *verdict(double ms) { return ms <= TargetMs ? "PASS" : "FAIL"; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        valueBytes = qsizetype(QByteArray(argv[1]).toDouble() * 1024 * 1024);
    const QByteArray value = hugeValue();
    const Case cases[] = {
        {"user variable", "[USER VARS]\r\n", "big="},
        {"text box (time_format)", "[Main]\r\n", "time_format="},
        {"list box (logpath0)", "[Logs]\r\nnumber_of_logs=1\r\n", "logpath0="},
        {"list view (hilite_color0)", "[KILL TABLES]\r\nhilite_levels=1\r\nhilite_level0=5\r\n", "hilite_color0="},
    };

    bool allPass = true;
    std::printf("one value of %.1f MB, held by:\n", double(valueBytes) / (1024 * 1024));
    std::printf("%-26s %14s %23s %14s\n", "", "open (ms)", "slowest tab (ms)", "save (ms)");
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("scorekeep.cfg")));
        if (!file.open(QIODevice::WriteOnly) || file.write(c.before + c.key + value + "\r\n") < 0)
            return 2;
        file.close();

        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<frmMain>(dir.path());
        window->loadWindow();
        window->show();
        QCoreApplication::processEvents();
        const double openMs = msSince(clock);

        QTabWidget *tabs = window->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        double worstTabMs = 0;
        int worstTab = 0;
        for (int tab = 0; tab < 8; ++tab) {
            clock.restart();
            tabs->setCurrentIndex(tab);
            window->repaint();
            QCoreApplication::processEvents();
            const double ms = msSince(clock);
            if (ms > worstTabMs) {
                worstTabMs = ms;
                worstTab = tab;
            }
        }

        window->findChild<QLineEdit *>(QStringLiteral("txtDestPath"))->setText(dir.filePath(QStringLiteral("output")));
        clock.restart();
        const bool saved = window->settingsIo()->saveSettings();
        const double saveMs = msSince(clock);
        file.open(QIODevice::ReadOnly);
        const bool whole = saved && file.readAll().contains(c.key + value + "\r\n");

        const bool pass = whole && openMs <= TargetMs && worstTabMs <= TargetMs && saveMs <= TargetMs;
        allPass = allPass && pass;
        std::printf("%-26s %9.1f %s %9.1f (tab %d) %s %9.1f %s%s\n", c.name, openMs, verdict(openMs), worstTabMs,
                    worstTab, verdict(worstTabMs), saveMs, verdict(saveMs),
                    whole ? "" : "  FAIL: the saved value is not whole");
    }
    std::printf("target: open, each tab and save at most %.0f ms: %s\n", TargetMs, allPass ? "PASS" : "FAIL");
    return allPass ? 0 : 1;
}
