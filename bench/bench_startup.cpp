// Start-up time of the program, from process start until its main window's first
// paint reaches the screen, against a minimal Qt window of eight tabs measured the
// same way, the two started in turn round after round. Both run on a private Xvfb
// whose root is black: a mapped Qt window shows the root until it paints, so the
// first paint is the first pixel that is no longer black. The pixels are read back
// in this process (a strip across the screen's middle, which both windows cover),
// without a helper process per look. Target: the median of the rounds' ratios at
// most Target; the spread is printed beside it.
// Then the same with files of 100 to 300,000 user variables, against a minimal
// window of eight tabs that reads the same file into a QPlainTextEdit. Target: at
// 100,000 variables the median ratio at most LargeTarget.
#include "ConfigWorkload.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 21;
// The program builds eight tabs of controls and reads its file; the minimal window
// builds eight nearly empty tabs. On a busy machine the median ratio came out at
// 1.4 to 1.65 from run to run, the rounds' upper quartiles below 1.9: the target
// lies above that noise, and a start-up that grows by a third still fails.
constexpr double Target = 2.0;
const char *const MinimalFlag = "--minimal-window";
const char *const PlainTextFlag = "--plain-text-window";
constexpr int SizeRounds = 7;
constexpr double LargeTarget = 1.5;
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

// With withFile, the first tab shows scorekeep.cfg of the working folder as plain text.
int runMinimalWindow(int argc, char **argv, bool withFile)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bench minimal window"));
    auto *tabs = new QTabWidget;
    if (withFile) {
        QFile file(QStringLiteral("scorekeep.cfg"));
        file.open(QIODevice::ReadOnly);
        auto *text = new QPlainTextEdit;
        text->setPlainText(QString::fromUtf8(file.readAll()));
        tabs->addTab(text, QStringLiteral("Tab 1"));
    }
    for (int i = tabs->count() + 1; i <= 8; ++i)
        tabs->addTab(new QLabel(QStringLiteral("Tab %1").arg(i)), QStringLiteral("Tab %1").arg(i));
    window.setCentralWidget(tabs);
    window.statusBar()->showMessage(QStringLiteral("Ready."));
    window.resize(596, 436);
    window.show();
    return app.exec();
}

// True when any pixel of the strips across the screen's middle is not black.
bool somethingPainted(QScreen *screen)
{
    for (const QRect &strip :
         {QRect(0, ScreenHeight / 2, ScreenWidth, 1), QRect(ScreenWidth / 2, 0, 1, ScreenHeight)}) {
        const QImage image = screen->grabWindow(0, strip.x(), strip.y(), strip.width(), strip.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qGray(line[x]) > 8)
                    return true;
        }
    }
    return false;
}

// Milliseconds from start until the window's first paint shows; negative on failure.
double measure(QScreen *screen, const QProcessEnvironment &env, const QString &program, const QStringList &args,
               const QString &workDir)
{
    // The last window must be gone first.
    const QDeadlineTimer cleared(20000);
    while (somethingPainted(screen))
        if (cleared.hasExpired())
            return -1;
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workDir);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, args);
    double result = -1;
    while (clock.elapsed() < 30000) {
        if (somethingPainted(screen)) {
            result = clock.nsecsElapsed() / 1e6;
            break;
        }
        if (child.waitForFinished(0) || child.state() == QProcess::NotRunning)
            break;
    }
    child.kill();
    child.waitForFinished(10000);
    return result;
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, v.size() - 1);
    return v[below] + (v[above] - v[below]) * (at - double(below));
}

void printFigures(const char *name, const std::vector<double> &v, const char *unit)
{
    std::printf("  %-20s median %8.2f%s  quartiles %.2f-%.2f  min %.2f  max %.2f\n", name, quantile(v, 0.5), unit,
                quantile(v, 0.25), quantile(v, 0.75), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

// A private X server with a black root; it names its display once it takes clients.
QString startServer(QProcess &server)
{
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-br"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(ScreenWidth).arg(ScreenHeight),
                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray said;
    const QDeadlineTimer deadline(30000);
    while (!said.contains('\n') && server.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        server.waitForReadyRead(1000);
        said += server.readAllStandardOutput();
    }
    return said.contains('\n') ? QLatin1Char(':') + QString::fromLatin1(said.trimmed()) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], MinimalFlag) == 0)
        return runMinimalWindow(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], PlainTextFlag) == 0)
        return runMinimalWindow(argc, argv, true);

    QProcess server;
    const QString display = startServer(server);
    if (display.isEmpty()) {
        std::printf("no X display (Xvfb missing?)\nFAIL\n");
        return 1;
    }
    QTemporaryDir work;
    const QString runtime = work.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("DISPLAY", display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();

    const QString self = QCoreApplication::applicationFilePath();
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../app/rosterpilot"));
    if (!QFileInfo(program).isExecutable()) {
        std::printf("needs %s\nFAIL\n", qPrintable(program));
        return 1;
    }

    const QString progDir = work.filePath(QStringLiteral("prog"));
    QDir().mkpath(progDir);
    const QString installed = QDir(progDir).filePath(QStringLiteral("rosterpilot"));
    QFile::copy(program, installed);
    QFile cfg(QDir(progDir).filePath(QStringLiteral("scorekeep.cfg")));
    cfg.open(QIODevice::WriteOnly);
    cfg.write("[Main]\r\ntime_format=%X %x\r\nsrc_path=.\\templates\r\n[Logs]\r\nnumber_of_logs=1\r\n"
              "logpath0=games.log\r\n");
    cfg.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // A private settings store: every start is a first start.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    const QStringList minimalArgs{QString::fromLatin1(MinimalFlag)};
    // One warm-up each, so that both meet warm file caches.
    measure(screen, env, self, minimalArgs, progDir);
    measure(screen, env, installed, {}, progDir);

    std::vector<double> ours, minimal, ratios;
    for (int round = 0; round < Rounds; ++round) {
        const double m = measure(screen, env, self, minimalArgs, progDir);
        const double p = measure(screen, env, installed, {}, progDir);
        if (m < 0 || p < 0) {
            std::printf("round %d: a window did not paint\nFAIL\n", round + 1);
            return 1;
        }
        minimal.push_back(m);
        ours.push_back(p);
        ratios.push_back(p / m);
    }
    const double ratio = quantile(ratios, 0.5);
    std::printf("start-up until the first paint shows, %d rounds, the two in turn:\n", Rounds);
    printFigures("rosterpilot:", ours, " ms");
    printFigures("minimal 8-tab window:", minimal, " ms");
    printFigures("ratio of each round:", ratios, "");
    std::printf("  ratio of the medians: %.2f\n", quantile(ours, 0.5) / quantile(minimal, 0.5));
    std::printf("  median ratio %.2f (target <= %.2f)\n", ratio, Target);
    std::fflush(stdout);

    // Files with many user variables, against the same file read into a plain text view.
    const QStringList plainArgs{QString::fromLatin1(PlainTextFlag)};
    double largeRatio = 0;
    bool allPainted = true;
    std::printf("with user variables, %d rounds each, against a minimal window showing the file as text:\n",
                SizeRounds);
    for (int variables : {100, 10000, 100000, 300000}) {
        if (!workload::writeFile(cfg.fileName(), workload::fixture(variables)))
            return 1;
        measure(screen, env, self, plainArgs, progDir);
        std::vector<double> program, plain, each;
        for (int round = 0; round < SizeRounds; ++round) {
            const double m = measure(screen, env, self, plainArgs, progDir);
            const double p = measure(screen, env, installed, {}, progDir);
            if (m < 0 || p < 0) {
                allPainted = false;
                break;
            }
            plain.push_back(m);
            program.push_back(p);
            each.push_back(p / m);
        }
        if (each.empty())
            break;
        const double median = quantile(each, 0.5);
        if (variables == 100000)
            largeRatio = median;
        std::printf("  %6d variables: rosterpilot %8.1f ms, plain text window %8.1f ms, median ratio %.2f%s\n",
                    variables, quantile(program, 0.5), quantile(plain, 0.5), median,
                    variables == 100000 ? (median <= LargeTarget ? "  PASS" : "  FAIL") : "");
        std::fflush(stdout);
    }
    server.terminate();
    server.waitForFinished(10000);
    std::printf("  at 100,000 variables: median ratio %.2f (target <= %.2f)\n", largeRatio, LargeTarget);

    const bool pass = ratio <= Target && allPainted && largeRatio > 0 && largeRatio <= LargeTarget;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
