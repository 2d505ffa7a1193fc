// The program as a native Wayland client of a headless compositor: the installed
// executable comes up as a window the compositor lists, and the main window,
// run in this process on the Wayland platform, saves its file.

#include "FakePlatform.h"
#include "HeadlessWeston.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/Main.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

const QString Caption = QStringLiteral("Ludomark's Rosterpilot v1.0");
const QString AppId = programinfo::desktopEntryName();

const QByteArray Config = "; kept by hand\r\n"
                          "[Main]\r\ntime_format=%X\r\ndest_path=./output\r\n";

// Clicks the middle of a widget through its window, as the compositor's pointer does.
void clickThroughWindow(QWidget *target)
{
    QWidget *top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
public:
    explicit TestWayland(const HeadlessWeston &weston) : m_weston(weston) {}

private:
    const HeadlessWeston &m_weston;

private slots:
    void initTestCase()
    {
        if (!m_weston.missing().isEmpty())
            QSKIP(qPrintable(m_weston.missing()));
        QVERIFY2(m_weston.failure().isEmpty(), qPrintable(m_weston.failure()));
        isolateUserSettings();
        enterScratchFolder();
    }

    void theProgramComesUpAsAWaylandWindow()
    {
        TestProgramDir dir;
        dir.writeConfig(Config);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(RP_PROGRAM_EXE), {dir.path()});
        QVERIFY(program.waitForStarted());

        QTRY_VERIFY2_WITH_TIMEOUT(!m_weston.windowTitle(program.processId(), AppId).isEmpty(),
                                  qPrintable(m_weston.sceneGraph() + program.readAll()), 60000);
        // The application id ties the window to the menu entry and its icon.
        QVERIFY2(m_weston.windowTitle(program.processId(), AppId).contains(Caption), qPrintable(m_weston.sceneGraph()));
        QCOMPARE(program.state(), QProcess::Running);

        // Kept beside the build for a person to look at.
        const QString shot = QStringLiteral(RP_BUILD_DIR "/wayland-shot.png");
        QVERIFY(m_weston.screenshot(shot));
        QCOMPARE(QImage(shot).size(), QSize(1024, 768));

        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(dir.readConfig(), Config);
    }

    void saveWritesTheFile()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(Config);
        std::unique_ptr<frmMain> w = Main(dir.path());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w.get(), 60000));
        const qint64 pid = QCoreApplication::applicationPid();
        // As shown: the modified mark's placeholder resolved.
        QTRY_COMPARE_WITH_TIMEOUT(m_weston.windowTitle(pid), w->windowHandle()->title(), 60000);
        QCOMPARE(w->statusText(), QStringLiteral("Ready."));

        auto *tabs = named<QTabWidget>(w.get(), QStringLiteral("SSTab1"));
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, bar->mapTo(w.get(), bar->tabRect(0).center()));
        QTRY_COMPARE(tabs->currentIndex(), 0);
        auto *timeFormat = named<QLineEdit>(w.get(), QStringLiteral("txtTimeFormat"));
        QTRY_VERIFY(timeFormat->isVisible());
        clickThroughWindow(timeFormat);
        timeFormat->selectAll();
        QTest::keyClicks(timeFormat, QStringLiteral("%H:%M"));
        QCOMPARE(timeFormat->text(), QStringLiteral("%H:%M"));

        clickThroughWindow(named<QPushButton>(w.get(), QStringLiteral("cmdSave")));
        QTRY_COMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
        const QByteArray saved = dir.readConfig();
        QVERIFY2(saved.startsWith("; kept by hand\r\n"), saved.constData());
        QVERIFY2(saved.contains("\r\ntime_format=%H:%M\r\n"), saved.constData());
        QVERIFY(fake.messageBoxes.isEmpty());

        w->close();
        QTRY_VERIFY_WITH_TIMEOUT(m_weston.windowTitle(pid).isEmpty(), 60000);
    }

    // The compositor places windows: Exit stores no position (its size only), and
    // the next start moves nothing.
    void exitStoresNoPosition()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(Config);
        for (int start = 0; start < 2; ++start) {
            std::unique_ptr<frmMain> w = Main(dir.path());
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w.get(), 60000));
            w->exitProgram();
            QVERIFY(!w->isVisible());
            QSettings settings;
            settings.beginGroup(QStringLiteral("WindowPos"));
            QStringList keys = settings.allKeys();
            keys.sort();
            QCOMPARE(keys, (QStringList{"Height", "ShowStatus", "Width"}));
        }
        QVERIFY(fake.messageBoxes.isEmpty());
        QVERIFY(fake.choiceBoxes.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    // The compositor comes first: the application connects to it when it is made.
    HeadlessWeston weston;
    if (weston.isRunning())
        weston.becomeClient();
    QApplication app(argc, argv);
    TestWayland test(weston);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
