#include "FakePlatform.h"
#include "TestProgramDir.h"
#include "mainwindow/frmMain.h"
#include "tools/ClipboardCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

enum class Clip { Empty, Text, Picture };

void setClipboard(Clip kind, const QString &text = QString())
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (kind == Clip::Text) {
        clipboard->setText(text);
    } else if (kind == Clip::Picture) {
        auto *data = new QMimeData;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
        clipboard->setMimeData(data);
    }
}

int selStartOf(const QLineEdit &field)
{
    return field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
}

} // namespace

Q_DECLARE_METATYPE(Clip)

class TestClipboardCommands : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestProgramDir> m_dir;
    std::unique_ptr<frmMain> m_window;

    QAction *action(const char *name) const
    {
        return m_window->findChild<QAction *>(QString::fromLatin1(name));
    }
    void openEditMenu() const { emit m_window->ctl<QMenu>(QStringLiteral("mnuEdit"))->aboutToShow(); }
    QLineEdit *focusField(const char *name, const QString &text, int start, int length) const
    {
        QLineEdit *field = m_window->ctl<QLineEdit>(QString::fromLatin1(name));
        field->setText(text);
        field->setFocus();
        field->setSelection(start, length);
        return field;
    }

private slots:
    void initTestCase() { isolateUserSettings(); }

    // The four algorithms on one field: its text, caret and selection, and the clipboard afterwards.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<Clip>("clipBefore");
        QTest::addColumn<QString>("clipTextBefore");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("startAfter");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<bool>("clipHasText");
        QTest::addColumn<QString>("clipAfter");

        QTest::newRow("copy, clipboard held text")
            << "copy" << "abcdef" << 2 << 2 << Clip::Text << "zz" << "abcdef" << 2 << "cd" << true << "cd";
        QTest::newRow("copy, clipboard empty")
            << "copy" << "abcdef" << 2 << 2 << Clip::Empty << "" << "abcdef" << 2 << "cd" << true << "cd";
        QTest::newRow("copy, clipboard held a picture")
            << "copy" << "abcdef" << 0 << 6 << Clip::Picture << "" << "abcdef" << 0 << "abcdef" << true << "abcdef";
        QTest::newRow("cut in the middle")
            << "cut" << "abcdef" << 2 << 2 << Clip::Text << "zz" << "abef" << 2 << "" << true << "cd";
        QTest::newRow("cut at the end")
            << "cut" << "abcdef" << 4 << 2 << Clip::Empty << "" << "abcd" << 4 << "" << true << "ef";
        QTest::newRow("cut everything")
            << "cut" << "abc" << 0 << 3 << Clip::Picture << "" << "" << 0 << "" << true << "abc";
        QTest::newRow("paste over a selection")
            << "paste" << "abcdef" << 1 << 3 << Clip::Text << "XY" << "aXYef" << 3 << "" << true << "XY";
        QTest::newRow("paste at the caret")
            << "paste" << "abc" << 1 << 0 << Clip::Text << "XY" << "aXYbc" << 3 << "" << true << "XY";
        QTest::newRow("paste at the end")
            << "paste" << "abc" << 3 << 0 << Clip::Text << "XY" << "abcXY" << 5 << "" << true << "XY";
        QTest::newRow("paste without text collapses the selection")
            << "paste" << "abcdef" << 2 << 3 << Clip::Picture << "" << "abcdef" << 2 << "" << false << "";
        QTest::newRow("paste from an empty clipboard")
            << "paste" << "abcdef" << 2 << 3 << Clip::Empty << "" << "abcdef" << 2 << "" << false << "";
        QTest::newRow("select all")
            << "selectAll" << "abc" << 1 << 0 << Clip::Text << "zz" << "abc" << 0 << "abc" << true << "zz";
        QTest::newRow("select all in an empty field")
            << "selectAll" << "" << 0 << 0 << Clip::Text << "zz" << "" << 0 << "" << true << "zz";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(Clip, clipBefore);
        QFETCH(QString, clipTextBefore);
        QFETCH(QString, textAfter);
        QFETCH(int, startAfter);
        QFETCH(QString, selectedAfter);
        QFETCH(bool, clipHasText);
        QFETCH(QString, clipAfter);

        QLineEdit field;
        field.setText(text);
        field.setSelection(start, length);
        setClipboard(clipBefore, clipTextBefore);

        if (command == QLatin1String("copy"))
            ClipboardCommands::copy(&field);
        else if (command == QLatin1String("cut"))
            ClipboardCommands::cut(&field);
        else if (command == QLatin1String("paste"))
            ClipboardCommands::paste(&field);
        else
            ClipboardCommands::selectAll(&field);

        QCOMPARE(field.text(), textAfter);
        QCOMPARE(selStartOf(field), startAfter);
        QCOMPARE(field.selectedText(), selectedAfter);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data && data->hasText(), clipHasText);
        if (clipHasText)
            QCOMPARE(data->text(), clipAfter);
        // The clipboard is emptied before it receives the text.
        if (command == QLatin1String("copy") || command == QLatin1String("cut"))
            QVERIFY(!data->hasImage());
    }
};

QTEST_MAIN(TestClipboardCommands)
#include "tst_clipboard_commands.moc"
