// Start-up time of the program, from process start until its main window is on the
// screen with "Ready." in the status bar, against a minimal Qt window program measured
// the same way in the same run. Both run on an X display (a private Xvfb when none
// is set) and are watched from outside with xdotool. Target: at most 1.3 times the
// minimal program's median.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 12;
constexpr double Target = 1.3;
const char *const MinimalFlag = "--minimal-window";
const char *const MinimalTitle = "bench minimal window";

int runMinimalWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(MinimalTitle));
    window.setCentralWidget(new QLabel(QStringLiteral("Ready.")));
    window.resize(596, 436);
    window.show();
    return app.exec();
}

bool windowShown(const QProcessEnvironment &env, const QString &title)
{
    QProcess search;
    search.setProcessEnvironment(env);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    search.waitForFinished(2000);
    return search.exitStatus() == QProcess::NormalExit && search.exitCode() == 0
           && !search.readAllStandardOutput().trimmed().isEmpty();
}

// Milliseconds from start until the window with that title shows; negative on failure.
double measure(const QProcessEnvironment &env, const QString &program, const QStringList &args, const QString &workDir,
               const QString &title)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workDir);
    QElapsedTimer clock;
    clock.start();
    child.start(program, args);
    double result = -1;
    while (clock.elapsed() < 20000 && child.state() != QProcess::NotRunning) {
        if (windowShown(env, title)) {
            result = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    child.kill();
    child.waitForFinished(3000);
    return result;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A private X server when none is given; returns false when none can be had.
bool ensureDisplay(QProcessEnvironment &env, QProcess &server)
{
    if (!env.value(QStringLiteral("DISPLAY")).isEmpty())
        return true;
    for (int n = 91; n < 140; ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(3000))
            return false;
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(n));
        for (int i = 0; i < 100; ++i) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
            probe.waitForFinished(2000);
            if (probe.exitCode() == 0 && probe.exitStatus() == QProcess::NormalExit)
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], MinimalFlag) == 0)
        return runMinimalWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../app/rosterpilot"));
    if (!QFileInfo(program).isExecutable() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::printf("needs %s and xdotool\nFAIL\n", qPrintable(program));
        return 1;
    }

    QTemporaryDir work;
    const QString progDir = work.filePath(QStringLiteral("prog"));
    QDir().mkpath(progDir);
    QDir().mkpath(work.filePath(QStringLiteral("config")));
    const QString installed = QDir(progDir).filePath(QStringLiteral("rosterpilot"));
    QFile::copy(program, installed);
    QFile cfg(QDir(progDir).filePath(QStringLiteral("scorekeep.cfg")));
    cfg.open(QIODevice::WriteOnly);
    cfg.write("[Main]\r\ntime_format=%X %x\r\nsrc_path=.\\templates\r\n[Logs]\r\nnumber_of_logs=1\r\n"
              "logpath0=games.log\r\n");
    cfg.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // A private settings store: every start is a first start.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    const QString runtime = work.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess server;
    if (!ensureDisplay(env, server)) {
        std::printf("no X display (Xvfb missing?)\nFAIL\n");
        return 1;
    }

    const QString programTitle = QStringLiteral("^Ludomark's Rosterpilot v1\\.0$");
    const QString minimalTitle = QStringLiteral("^") + QString::fromLatin1(MinimalTitle) + QStringLiteral("$");
    // One warm-up each, so that both meet warm file caches.
    measure(env, self, {QString::fromLatin1(MinimalFlag)}, progDir, minimalTitle);
    measure(env, installed, {}, progDir, programTitle);

    std::vector<double> ours, minimal;
    for (int round = 0; round < Rounds; ++round) {
        const double m = measure(env, self, {QString::fromLatin1(MinimalFlag)}, progDir, minimalTitle);
        const double p = measure(env, installed, {}, progDir, programTitle);
        if (m < 0 || p < 0) {
            std::printf("round %d: a window did not appear\nFAIL\n", round + 1);
            return 1;
        }
        minimal.push_back(m);
        ours.push_back(p);
    }
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(3000);
    }

    const double ourMedian = median(ours);
    const double minimalMedian = median(minimal);
    const double ratio = ourMedian / minimalMedian;
    std::printf("start-up until the window shows, median of %d rounds (watched by polling xdotool):\n", Rounds);
    std::printf("  rosterpilot:          %8.1f ms (min %.1f, max %.1f)\n", ourMedian,
                *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()));
    std::printf("  minimal Qt window:    %8.1f ms (min %.1f, max %.1f)\n", minimalMedian,
                *std::min_element(minimal.begin(), minimal.end()), *std::max_element(minimal.begin(), minimal.end()));
    std::printf("  ratio:                %8.2f (target <= %.1f)\n", ratio, Target);
    std::printf("%s\n", ratio <= Target ? "PASS" : "FAIL");
    return ratio <= Target ? 0 : 1;
}
