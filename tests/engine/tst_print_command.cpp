/*
 * Checks that printing first saves the settings and then hands the saved file to the printer. A
 * field is changed in an open window, the print entry is set off, and the configuration on disk
 * and the calls noted by FakePlatform show what happened and whether a failed save stopped the
 * printing.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "engine/PrintCommand.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {

const QByteArray BaseConfig = "[Main]\r\nplayers_min_time=900\r\n";

} // namespace

// File, Print: the save first, then the saved file to the printer.
class TestPrintCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateUserSettings(); }

    void printSavesThenPrintsTheFile_data()
    {
        QTest::addColumn<bool>("printerWorks");
        QTest::newRow("printed") << true;
        QTest::newRow("printing fails, a box says so") << false;
    }
    void printSavesThenPrintsTheFile()
    {
        QFETCH(bool, printerWorks);
        FakePlatform fake;
        fake.printResult = printerWorks;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        // Differs from the 900 on disk, so finding 777 in the file proves that the save took
        // place.
        named<QLineEdit>(window, QStringLiteral("txtPlayersMinTime"))->setText(QStringLiteral("777"));

        named<QAction>(window, QStringLiteral("mnuFilePrint"))->trigger();

        QCOMPARE(fake.printedFiles, QStringList{dir.configPath()});
        QVERIFY(dir.readConfig().contains("players_min_time=777"));
        // The save succeeded in both rows, so its message stays even when the printer fails.
        QCOMPARE(window->statusText(), QStringLiteral("Configuration Saved."));
        QCOMPARE(fake.messageBoxes.size(), printerWorks ? 0 : 1);
        if (!printerWorks)
            QVERIFY(fake.messageBoxes.first().text.contains(dir.configPath()));
    }

    void printStopsWhenTheSaveFails()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        // A folder now stands where the file belongs, which makes the save fail.
        QVERIFY(QFile::remove(dir.configPath()));
        QVERIFY(QDir().mkpath(dir.configPath()));

        window->printCommand()->printSettings();

        QCOMPARE(fake.messageBoxes.size(), 1); // the save's own report
        QVERIFY(fake.printedFiles.isEmpty());
    }
};

QTEST_MAIN(TestPrintCommand)
#include "tst_print_command.moc"
