// Create Stats with a real engine process: the program's CPU time while it waits
// 10 seconds for the engine (target: at most 1 % of one core), and the time from the
// engine's end to "Statistics Generated." (target: at most 150 ms). Then the engine's
// window: the program's CPU time while the engine prints 200,000 lines, and the time
// from the engine's last line to its showing in the window (figures, no targets).
// Then 1,000,000 lines shown to the last one, against the engine's own run with its
// output to /dev/null (target: at most 3 x), and 10 MB of NUL bytes, while a timer
// measures how late the event loop runs (target: never more than 100 ms). Each in
// five rounds, medians: on a loaded machine any one run may lose the processor.

#include "ConfigWorkload.h"

#include "engine/EngineWindow.h"
#include "engine/StatsRunner.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

long long epochNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

void writeEngine(const QString &dir, const QByteArray &body)
{
    QFile file(QDir(dir).filePath(programinfo::engineFileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the engine");
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs Create Stats once; returns false when the run did not end within the limit.
// started runs once the save is done and the engine is on its way.
bool runOnce(frmMain &window, int limitMs, long long *finishedAtNs = nullptr, const std::function<void()> &started = {})
{
    StatsRunner *runner = window.statsRunner();
    QEventLoop loop;
    bool ended = false;
    auto connection = QObject::connect(runner, &StatsRunner::runFinished, &loop, [&] {
        if (finishedAtNs)
            *finishedAtNs = epochNanoseconds();
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    runner->createStats();
    if (started)
        started();
    if (!ended)
        loop.exec();
    QObject::disconnect(connection);
    // The missing templates are named after it.
    return ended && window.statusText().startsWith(QLatin1String("Statistics Generated."));
}

// The engine's run alone, its output thrown away; seconds.
double engineAloneSeconds(const QString &dir)
{
    QProcess engine;
    engine.setWorkingDirectory(dir);
    engine.setStandardOutputFile(QProcess::nullDevice());
    const double start = wallSeconds();
    engine.start(QDir(dir).filePath(programinfo::engineFileName()), {});
    engine.waitForFinished(120000);
    return wallSeconds() - start;
}

// From Create Stats until every line is in the view; seconds, negative on failure.
// lateMs gets how late, at worst, a 10 ms timer fired while the engine ran and
// its output was shown (the save before it, which waits for the disk, apart).
double runUntilShown(QApplication &app, frmMain &window, double *lateMs = nullptr)
{
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    double last = wallSeconds(), worst = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double now = wallSeconds();
        worst = std::max(worst, (now - last) * 1000.0 - 10.0);
        last = now;
    });
    const double start = wallSeconds();
    probe.start(10);
    last = wallSeconds();
    if (!runOnce(window, 120000, nullptr, [&] { last = wallSeconds(); }))
        return -1;
    const EngineWindow *engineWindow = window.statsRunner()->engineWindow();
    while (engineWindow && !engineWindow->caughtUp())
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double took = wallSeconds() - start;
    // The view's first paint of what it shows belongs to the run.
    app.processEvents();
    probe.stop();
    if (lateMs)
        *lateMs = worst;
    return took;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Create Stats saves first, and each save keeps its history.
    const workload::PrivateUserFolders folders;
    QApplication app(argc, argv);
    // Only read here (window position); Exit, which writes them, is never used.
    QCoreApplication::setOrganizationName(programinfo::organisation());
    QCoreApplication::setApplicationName(programinfo::title());

    QTemporaryDir dir;
    {
        QFile cfg(QDir(dir.path()).filePath(QStringLiteral("scorekeep.cfg")));
        if (!cfg.open(QIODevice::WriteOnly))
            qFatal("cannot write scorekeep.cfg");
        cfg.write("[Main]\r\nplayers_min_time=900\r\ndest_path=./output\r\n");
        // The game log the settings name: without it the check before each run would stop it.
        QFile log(QDir(dir.path()).filePath(QStringLiteral("games.log")));
        if (!log.open(QIODevice::WriteOnly))
            qFatal("cannot write games.log");
    }
    frmMain window(dir.path());
    window.loadWindow();
    window.show();
    app.processEvents();

    // 1. CPU time while waiting for a 10-second engine.
    writeEngine(dir.path(), "exec sleep 10\n");
    const double wall0 = wallSeconds();
    const double cpu0 = cpuSeconds();
    const bool waited = runOnce(window, 30000);
    const double cpu = cpuSeconds() - cpu0;
    const double wall = wallSeconds() - wall0;
    const double percent = wall > 0 ? 100.0 * cpu / wall : 100.0;
    std::printf("wait for a 10 s engine: %.2f s wall, %.1f ms CPU, %.3f %% of one core (target <= 1 %%)\n", wall,
                cpu * 1000.0, percent);

    // 2. From the engine's last instruction to the status text.
    writeEngine(dir.path(), "date +%s%N > \"$(dirname \"$0\")/end.txt\"\n");
    std::vector<double> latencies;
    bool allRan = true;
    for (int i = 0; i < 20; ++i) {
        long long finishedAt = 0;
        if (!runOnce(window, 10000, &finishedAt)) {
            allRan = false;
            break;
        }
        QFile end(QDir(dir.path()).filePath(QStringLiteral("end.txt")));
        if (!end.open(QIODevice::ReadOnly)) {
            allRan = false;
            break;
        }
        const long long endedAt = end.readAll().trimmed().toLongLong();
        latencies.push_back((finishedAt - endedAt) / 1e6);
    }
    double median = 0;
    double worst = 0;
    if (!latencies.empty()) {
        std::vector<double> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        median = sorted[sorted.size() / 2];
        worst = sorted.back();
    }
    std::printf("engine end to \"Statistics Generated.\": %zu runs, median %.2f ms, worst %.2f ms (target <= 150 ms)\n",
                latencies.size(), median, worst);

    // 3. CPU time while the engine prints 200,000 lines into its window.
    writeEngine(dir.path(), "seq 1 200000 | sed 's/^/line /'\n");
    const double floodWall0 = wallSeconds();
    const double floodCpu0 = cpuSeconds();
    bool flooded = runOnce(window, 120000);
    const EngineWindow *engineWindow = window.statsRunner()->engineWindow();
    // Until the last line is in the view.
    while (flooded && engineWindow && !engineWindow->caughtUp())
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double floodCpu = cpuSeconds() - floodCpu0;
    const double floodWall = wallSeconds() - floodWall0;
    const bool kept =
        engineWindow && engineWindow->outputView()->document()->lastBlock().text() == QLatin1String("line 200000");
    std::printf("engine printing 200,000 lines: %.2f s wall, %.0f ms CPU of the program (%.0f %% of one core)%s\n",
                floodWall, floodCpu * 1000.0, floodWall > 0 ? 100.0 * floodCpu / floodWall : 0.0,
                kept ? "" : ", LAST LINE MISSING");

    // 4. From the engine's last line to its showing in the window; the engine stays
    // running for a while after it, so the end of the run does not flush it.
    writeEngine(dir.path(), "seq 1 1000\necho \"last $(date +%s%N)\"\nsleep 0.3\n");
    std::vector<double> lineLatencies;
    for (int i = 0; i < 20 && engineWindow; ++i) {
        long long shownAt = 0;
        long long printedAt = 0;
        const QPlainTextEdit *view = engineWindow->outputView();
        auto watch = QObject::connect(view, &QPlainTextEdit::textChanged, view, [&] {
            const QString last = view->document()->lastBlock().text();
            if (shownAt == 0 && last.startsWith(QLatin1String("last "))) {
                shownAt = epochNanoseconds();
                printedAt = last.mid(5).toLongLong();
            }
        });
        const bool ran = runOnce(window, 10000);
        QObject::disconnect(watch);
        if (!ran || shownAt == 0)
            break;
        lineLatencies.push_back((shownAt - printedAt) / 1e6);
    }
    std::sort(lineLatencies.begin(), lineLatencies.end());
    if (!lineLatencies.empty())
        std::printf("engine's last line to the window: %zu runs, median %.2f ms, worst %.2f ms\n", lineLatencies.size(),
                    lineLatencies[lineLatencies.size() / 2], lineLatencies.back());
    else
        std::printf("engine's last line to the window: NOT MEASURED\n");

    // 5. A million lines, in turn with the engine's run alone.
    writeEngine(dir.path(), "seq 1 1000000 | sed 's/^/line /'\n");
    std::vector<double> alone, shown, millionLate;
    bool millionKept = true;
    for (int i = 0; i < 5; ++i) {
        alone.push_back(engineAloneSeconds(dir.path()));
        millionLate.push_back(0);
        shown.push_back(runUntilShown(app, window, &millionLate.back()));
        millionKept = millionKept && shown.back() > 0 && engineWindow
                      && engineWindow->outputView()->document()->lastBlock().text() == QLatin1String("line 1000000");
    }
    const double millionRatio = workload::median(shown) / workload::median(alone);
    std::printf("1,000,000 lines: engine alone %.3f s, shown to the last line %.3f s: x%.2f (target <= 3)%s; "
                "the event loop at worst %.1f ms late (median; at most %.1f)\n",
                workload::median(alone), workload::median(shown), millionRatio,
                millionKept ? "" : ", LAST LINE MISSING", workload::median(millionLate),
                *std::max_element(millionLate.begin(), millionLate.end()));

    // 6. 10 MB of NUL bytes: how late the event loop runs meanwhile.
    writeEngine(dir.path(), "head -c 10485760 /dev/zero\n");
    std::vector<double> nulShown, nulLate;
    for (int i = 0; i < 5; ++i) {
        nulLate.push_back(0);
        nulShown.push_back(runUntilShown(app, window, &nulLate.back()));
    }
    const double nulSeconds = *std::min_element(nulShown.begin(), nulShown.end()) > 0 ? workload::median(nulShown) : -1;
    const double late = workload::median(nulLate);
    std::printf("10 MB of NUL bytes: shown after %.2f s, the event loop at worst %.1f ms late (median; at most "
                "%.1f; target <= 100 ms)\n",
                nulSeconds, late, *std::max_element(nulLate.begin(), nulLate.end()));

    const bool pass = waited && allRan && percent <= 1.0 && worst <= 150.0 && flooded && kept
                      && lineLatencies.size() == 20 && millionKept && millionRatio <= 3.0 && nulSeconds > 0
                      && late <= 100.0;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
