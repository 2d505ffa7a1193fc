/*
 * Builds the About box and checks its texts, its focus and closing, the scrolling credits and the
 * search for a system information program. The scroll tests call scrollCredits() by hand and
 * compare the position in twips with the group box in pixels, while one test waits for the real
 * timer. The registry tests put values into a FakePlatform, then click cmdSysInfo or call
 * GetKeyValue and read back what the fake recorded. Tests that create no FakePlatform run on the
 * platform layer as it stands.
 */
#include "FakePlatform.h"
#include "TestFiles.h"

#include "help/frmAbout.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The fake registry's keys are the root in hex, the subkey, a bar and the value name.
// getKeyValue() stores under this key and finds it again by asking for RootLocalMachine, the same
// subkey and PATH, so the spelling here must match what the lookup puts together.
const QString InfoKey = QStringLiteral("80000002\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH");
// This value holds a folder, to which the viewer's file name is added; the value above holds the
// whole program path.
const QString LocationKey = QStringLiteral("80000002\\SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO");
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

} // namespace

class TestFrmAbout : public QObject {
    Q_OBJECT
private slots:
    void loadFillsTheTexts()
    {
        frmAbout about;
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version [1.0.0]"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
                 QStringLiteral("Ludomark's Rosterpilot for Quake 3 Arena"));
        auto *timer = about.findChild<QTimer *>(QStringLiteral("tmrMain"));
        // The box has not been shown yet, so the timer must already run once the constructor is
        // done.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 50);
        QCOMPARE(about.boxTop(), 2280);
        // boxTop() counts in twips and the widget in pixels, so the expected place goes through
        // the same conversion and holds at any screen resolution.
        QCOMPARE(about.findChild<QGroupBox *>(QStringLiteral("fraBox"))->y(), twips::toPixels(2280));
        QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->text(),
                 QStringLiteral("&System Info..."));
    }

    void okHasTheFocusAndClosesTheBox()
    {
        frmAbout about;
        about.show();
        // The application has a focus widget only after the window is up and active; asked too
        // early, focusWidget() would be null.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(QApplication::focusWidget(), about.findChild<QPushButton *>(QStringLiteral("cmdOK")));
        about.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(about.result(), int(QDialog::Accepted));
        // Closing must also stop the timer, or the credits would go on moving in a hidden box.
        QVERIFY(!about.findChild<QTimer *>(QStringLiteral("tmrMain"))->isActive());
        QVERIFY(!about.isVisible());
    }

    // Top of the credits panel after n ticks: 10 twips a tick, back to 2300 once wholly out.
    void scrolling_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("top");
        QTest::newRow("none") << 0 << 2280;
        QTest::newRow("one") << 1 << 2270;
        QTest::newRow("to the viewport's top") << 228 << 0;
        // 565 ticks from 2280 give 2280 - 5650 = -3370, the lowest top that is kept; one more
        // would be -3380 and becomes 2300 instead.
        QTest::newRow("last tick before the wrap") << 565 << -3370;
        QTest::newRow("wraps") << 566 << 2300;
        QTest::newRow("after the wrap") << 567 << 2290;
        // A later cycle starts from 2300, not 2280: 567 ticks lead down to -3370 and the 568th
        // wraps, so it is longer than the 566 ticks of the first.
        QTest::newRow("one full cycle later") << 566 + 568 << 2300;
    }
    void scrolling()
    {
        QFETCH(int, ticks);
        QFETCH(int, top);
        frmAbout about;
        // No events are processed in this loop, so the timer cannot slip in a tick of its own and
        // the count stays exact.
        for (int i = 0; i < ticks; ++i)
            about.scrollCredits();
        QCOMPARE(about.boxTop(), top);
        QCOMPARE(about.findChild<QGroupBox *>(QStringLiteral("fraBox"))->y(), twips::toPixels(top));
    }

    void theTimerDrivesTheScroller()
    {
        frmAbout about;
        // The wait ends at the first move up; the 30 seconds are just the limit for a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(about.boxTop() < 2280, 30000);
    }

    void systemInfo_data()
    {
        QTest::addColumn<QVariant>("infoPath");    // first location, invalid: missing
        QTest::addColumn<QVariant>("locationDir"); // second location, invalid: missing
        QTest::addColumn<bool>("viewerFileExists");
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("started"); // "info", "location" or "" (message)

        const QVariant none;
        QTest::newRow("neither location") << none << none << false << true << "";
        // Both locations are usable here, which shows that the first one wins.
        QTest::newRow("first location") << QVariant(QStringLiteral("/opt/msinfo/viewer"))
                                        << QVariant(QStringLiteral("DIR")) << true << true << "info";
        // A program that was found but would not start ends in the message, with one start
        // attempted.
        QTest::newRow("first location, start fails")
            << QVariant(QStringLiteral("/opt/msinfo/viewer")) << none << false << false << "";
        QTest::newRow("second location with the viewer")
            << none << QVariant(QStringLiteral("DIR")) << true << true << "location";
        // The folder is registered but holds no viewer file, so nothing may be started.
        QTest::newRow("second location without the viewer")
            << none << QVariant(QStringLiteral("DIR")) << false << true << "";
    }
    void systemInfo()
    {
        QFETCH(QVariant, infoPath);
        QFETCH(QVariant, locationDir);
        QFETCH(bool, viewerFileExists);
        QFETCH(bool, startWorks);
        QFETCH(QString, started);
        FakePlatform fake;
        fake.startProgramResult = startWorks;
        QTemporaryDir dir;
        const QString viewer = dir.filePath(QStringLiteral("MSINFO32.EXE"));
        // An empty file will do, because what counts is whether the viewer exists.
        if (viewerFileExists)
            QVERIFY(writeFileBytes(viewer, QByteArray()));
        if (infoPath.isValid())
            fake.registry.insert(InfoKey, infoPath);
        // The row's "DIR" is just a marker for "present": the temporary folder's path is known
        // only now, so that path is stored instead.
        if (locationDir.isValid())
            fake.registry.insert(LocationKey, dir.path());
        frmAbout about;

        about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();

        if (started.isEmpty()) {
            QCOMPARE(fake.messageBoxes.size(), 1);
            const FakePlatform::MessageBoxCall &box = fake.messageBoxes.first();
            QCOMPARE(box.text, Unavailable);
            QCOMPARE(box.title, QStringLiteral("rosterpilotq3"));
            QCOMPARE(box.icon, platform::MsgIcon::None);
            QCOMPARE(box.buttons, platform::MsgButtons::Ok);
        } else {
            QVERIFY(fake.messageBoxes.isEmpty());
            QCOMPARE(fake.programs.size(), 1);
            QCOMPARE(fake.programs.first().program, started == QLatin1String("info") ? infoPath.toString() : viewer);
            QVERIFY(fake.programs.first().arguments.isEmpty());
        }
        if (!startWorks)
            QCOMPARE(fake.programs.size(), 1); // no second location tried after a failed start
    }

    void getKeyValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        // A missing value returns false and also empties the caller's text.
        QTest::newRow("missing") << QVariant() << false << "";
        QTest::newRow("string") << QVariant(QStringLiteral("C:\\Tools\\msinfo32.exe")) << true
                                << "C:\\Tools\\msinfo32.exe";
        // The text ends at the first zero character, so "abc", a zero and "junk" read as "abc".
        QTest::newRow("string with a zero")
            << QVariant(QStringLiteral("abc") + QChar(0) + QStringLiteral("junk")) << true << "abc";
        // 4000000000 is above the signed 32-bit limit of 2147483647; read as signed it would come
        // out as -294967296.
        QTest::newRow("32-bit number") << QVariant(quint32(4000000000u)) << true << "4000000000";
        // A value of another type counts as found, yet the caller's text stays as it was.
        QTest::newRow("other kind leaves the text") << QVariant(QByteArray("\x01\x02")) << true << "before";
    }
    void getKeyValue()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, found);
        QFETCH(QString, value);
        FakePlatform fake;
        if (stored.isValid())
            fake.registry.insert(InfoKey, stored);
        frmAbout about;
        // Starting from a known word tells a text that was emptied from one that was left alone.
        QString text = QStringLiteral("before");
        QCOMPARE(about.GetKeyValue(frmAbout::RootLocalMachine,
                                   QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                                   text),
                 found);
        QCOMPARE(text, value);
    }

    void withoutARegistryTheDesktopSaysUnavailable()
    {
        // The real layer on this platform: no registry at all.
        frmAbout about;
        QString text = QStringLiteral("x");
        QVERIFY(!about.GetKeyValue(frmAbout::RootLocalMachine,
                                   QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                                   text));
        QVERIFY(text.isEmpty());
    }
};

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
