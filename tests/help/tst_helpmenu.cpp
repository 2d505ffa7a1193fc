/*
 * Triggers the Help menu's entries in a real main window and checks what reaches the platform
 * layer. Each test creates a FakePlatform first, then a program folder with a small configuration
 * and the window on it, so that web addresses, editor files, message boxes and dialogs are
 * recorded by the fake instead of opening on the desktop. Answers such as openUrlResult or
 * dialogHandler have to be set before the entry is triggered. The version number sent with the
 * update page is tested apart, without a window.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "help/HelpMenu.h"
#include "help/WebLinks.h"
#include "help/frmAbout.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {

const QByteArray BaseConfig = "[Main]\r\nplayers_min_time=900\r\n";

} // namespace

class TestHelpMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateUserSettings(); }

    void versionValue_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("value");
        QTest::newRow("1.0") << 1 << 0 << "1.00";
        QTest::newRow("minor 5") << 1 << 5 << "1.50";
        QTest::newRow("minor 1") << 1 << 1 << "1.10";
        // The two numbers are read as one decimal number, so minor 10 gives the same 1.10 as minor
        // 1.
        QTest::newRow("minor 10") << 1 << 10 << "1.10";
        QTest::newRow("minor 25") << 2 << 25 << "2.25";
        // 1.126 is rounded, not cut, to two decimals: 1.13.
        QTest::newRow("rounds to hundredths") << 1 << 126 << "1.13";
        QTest::newRow("major 0") << 0 << 9 << "0.90";
    }
    void versionValue()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, value);
        const QLocale before;
        // The value goes into a web address and must keep its point even where the user's locale
        // writes 1,00.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // comma as decimal separator
        const QString got = weblinks::updateVersionValue(major, minor);
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would run with the German locale.
        QLocale::setDefault(before);
        QCOMPARE(got, value);
    }

    // Each entry opens its page; the web entries carry only the fixed queries.
    void webEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("pathAndQuery");
        QTest::newRow("update") << "mnuHelpUpdate" << weblinks::MakerSite << "/rosterpilot/update.asp?ver=1.00";
        QTest::newRow("feedback") << "mnuHelpFeedback" << weblinks::MakerSite
                                  << "/rosterpilot/feedback.asp?from=rosterpilotq3";
        QTest::newRow("bugs") << "mnuHelpBugs" << weblinks::MakerSite << "/bugs/default.asp?from=rosterpilotq3";
        QTest::newRow("maker") << "mnuHelpLudomark" << weblinks::MakerSite << "/default.asp?from=rosterpilotq3";
        QTest::newRow("engine") << "mnuHelpScorekeepHome" << weblinks::EngineSite << "/scorekeep";
    }
    void webEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, base);
        QFETCH(QString, pathAndQuery);
        FakePlatform fake;
        fake.openUrlResult = false; // no browser: nothing visible happens
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        // Kept so that the test can show that a failed opening leaves the status line alone.
        const QString statusBefore = window->statusText();

        named<QAction>(window, entry)->trigger();

        // The whole list is compared: one address, with nothing added to the fixed query.
        QCOMPARE(fake.urls, QStringList{base + pathAndQuery});
        const QUrl url(fake.urls.first());
        QVERIFY(url.isValid());
        QVERIFY(url.host().endsWith(QStringLiteral(".example")));
        QVERIFY(fake.messageBoxes.isEmpty());
        QCOMPARE(window->statusText(), statusBefore);
    }

    void quickStartOpensTheGuideBesideTheProgram()
    {
        FakePlatform fake;
        // The space in the folder name shows that the path reaches the editor whole, neither split
        // nor quoted.
        const TestProgramDir dir(QStringLiteral("My Games/Rosterpilot"));
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow(false);

        // Missing guide: handed over all the same.
        named<QAction>(window, QStringLiteral("mnuHelpQuickStart"))->trigger();
        QCOMPARE(fake.editorFiles, QStringList{dir.file(QStringLiteral("quickstart.txt"))});
        QVERIFY(fake.messageBoxes.isEmpty());
    }

    void quickStartWithoutAnEditorSaysSo()
    {
        FakePlatform fake;
        // The fake now reports that no editor could be opened; the message must then name the
        // file, so that the user can find it by hand.
        fake.openInEditorResult = false;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        window->helpMenu()->openQuickStart();
        QCOMPARE(fake.messageBoxes.size(), 1);
        QVERIFY(fake.messageBoxes.first().text.contains(dir.file(QStringLiteral("quickstart.txt"))));
    }

    void aboutIsShownModallyAndFreshEachTime()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        QList<int> startTops;
        QStringList versions;
        // Takes the place of the modal loop: the fake calls it with each dialog to be run, and the
        // returned number is the dialog's result. It writes to this function's locals by
        // reference, so they must outlive the two triggers below.
        fake.dialogHandler = [&](QDialog *dialog) {
            auto *about = qobject_cast<frmAbout *>(dialog);
            if (!about)
                return int(QDialog::Rejected);
            startTops << about->boxTop();
            versions << about->findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
            // Two ticks move the credits from 2280 to 2260 before the box closes. A second opening
            // that starts at 2280 again therefore shows that no scroll position is carried over.
            about->scrollCredits();
            about->scrollCredits();
            about->confirmAndClose();
            return about->result();
        };

        named<QAction>(window, QStringLiteral("mnuHelpAbout"))->trigger();
        named<QAction>(window, QStringLiteral("mnuHelpAbout"))->trigger();

        QCOMPARE(fake.dialogs.size(), 2);
        QCOMPARE(startTops, (QList<int>{2280, 2280}));
        QCOMPARE(versions, (QStringList{QStringLiteral("Version [1.0.0]"), QStringLiteral("Version [1.0.0]")}));
    }
};

QTEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
