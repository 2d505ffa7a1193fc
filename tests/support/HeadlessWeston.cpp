#include "HeadlessWeston.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Whether the child ended; reaps it when it did.
bool ended(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Waits for the condition, checking every 50 ms, for at most limit.
template <typename Condition> bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

QByteArray runTool(const QString &tool, const QStringList &arguments, const QString &workingDir = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(tool, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

HeadlessWeston::HeadlessWeston()
{
    // No application object exists yet, so the compositor is started by hand.
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
        m_missing = QStringLiteral("needs weston (the test script installs it)");
        return;
    }
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
    if (!QFileInfo::exists(plugin)) {
        m_missing = QStringLiteral("needs Qt's Wayland platform (qt6-wayland, the test script installs it)");
        return;
    }
    if (!m_runtime.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the compositor");
        return;
    }
    const QByteArray runtime = QFile::encodeName(m_runtime.path());
    const QByteArray log = QFile::encodeName(m_runtime.filePath(QStringLiteral("weston.log")));
    const QByteArray output = QFile::encodeName(m_runtime.filePath(QStringLiteral("weston.out")));
    // Without the shell's fades a screenshot shows the windows as they are drawn.
    const QString configPath = m_runtime.filePath(QStringLiteral("weston.ini"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)
        || config.write("[core]\nidle-time=0\n[shell]\nanimation=none\nclose-animation=none\n"
                        "startup-animation=none\nfocus-animation=none\n")
               < 0) {
        m_failure = QStringLiteral("no configuration for the compositor");
        return;
    }
    config.close();

    std::vector<QByteArray> args = {"weston", "--backend=headless-backend.so", "--use-pixman",
                                    // The screenshot tool is let in only with debugging on.
                                    "--debug", "--no-config", "--idle-time=0", "--width=1024", "--height=768",
                                    "--socket=" + m_socket.toUtf8(), "--log=" + log};
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envStore;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("XDG_RUNTIME_DIR=") && !entry.startsWith("WAYLAND_DISPLAY=")
            && !entry.startsWith("DISPLAY="))
            envStore.push_back(entry);
    }
    envStore.push_back("XDG_RUNTIME_DIR=" + runtime);
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Opened before the fork: the child only duplicates descriptors and runs weston.
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    m_pid = in < 0 || out < 0 ? -1 : fork();
    if (m_pid == 0) {
        // A test that crashes must not leave its compositor running.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvpe("weston", argv.data(), envp.data());
        _exit(127);
    }
    if (in >= 0)
        close(in);
    if (out >= 0)
        close(out);
    if (m_pid < 0) {
        m_pid = 0;
        m_failure = QStringLiteral("weston could not be started");
        return;
    }

    // It takes clients once its socket is there; a loaded machine may take a while.
    const QString socketPath = m_runtime.filePath(m_socket);
    bool died = false;
    const bool up = waitFor(
        [&] {
            died = ended(m_pid);
            return died || QFileInfo::exists(socketPath);
        },
        std::chrono::seconds(60));
    if (!up || died) {
        if (died)
            m_pid = 0;
        QFile out(QString::fromLocal8Bit(output));
        out.open(QIODevice::ReadOnly);
        m_failure = QStringLiteral("weston did not come up: ") + QString::fromLocal8Bit(out.readAll().right(2000));
    }
}

HeadlessWeston::~HeadlessWeston()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    if (!waitFor([this] { return ended(m_pid); }, std::chrono::seconds(30))) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void HeadlessWeston::becomeClient() const
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qputenv("WAYLAND_DISPLAY", m_socket.toUtf8());
    qputenv("QT_QPA_PLATFORM", "wayland");
    // Qt's Wayland text input needs a seat, which a headless compositor lacks:
    // typing into a box would crash in it.
    qputenv("QT_IM_MODULE", "none");
    qunsetenv("DISPLAY");
}

QString HeadlessWeston::sceneGraph() const
{
    return QString::fromUtf8(runTool(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")}));
}

QString HeadlessWeston::windowTitle(qint64 pid, const QString &appId) const
{
    // "View 0 (role xdg_toplevel, PID 123, surface ID 7, top-level window 'Title' of app.id, 0x...):"
    const QRegularExpression view(
        QStringLiteral("role xdg_toplevel, PID %1, [^\n]*top-level window '([^\n]*)' of %2, ")
            .arg(pid)
            .arg(appId.isEmpty() ? QStringLiteral("\\S+") : QRegularExpression::escape(appId)));
    return view.match(sceneGraph()).captured(1);
}

bool HeadlessWeston::screenshot(const QString &pngPath) const
{
    // The tool names its file after the time, in its working folder. The screen
    // may still be fading in: the shot is kept once two in a row are the same.
    QImage last;
    return waitFor(
        [&] {
            QTemporaryDir shots;
            runTool(QStringLiteral("weston-screenshooter"), {}, shots.path());
            const QStringList taken = QDir(shots.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
            if (taken.isEmpty())
                return false;
            const QString shot = QDir(shots.path()).filePath(taken.constFirst());
            const QImage image(shot);
            const bool settled = !image.isNull() && image == last;
            last = image;
            if (settled) {
                QFile::remove(pngPath);
                QFile::copy(shot, pngPath);
            }
            return settled;
        },
        std::chrono::seconds(60));
}
