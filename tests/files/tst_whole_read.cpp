/*
 * Checks files::readWhole by path and files::readOpen by descriptor, on small files in a temporary
 * directory that is emptied before each test. Both return a files::Read value and fill a byte
 * array and an error text, and the tests compare these together, since callers depend on the bytes
 * being empty whenever a read by path fails.
 */
#include "TestFiles.h"

#include "files/WholeRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The whole read under the configuration's load, the save's compare and the
// image copy.
class TestWholeRead : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void readsWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("reason");
        // The file holds five bytes, so a limit of 5 is just enough and the 4 of the next row is
        // one too few.
        QTest::newRow("a file") << "file" << qint64(5) << int(files::Read::Ok) << QString();
        QTest::newRow("a file past the limit")
            << "file" << qint64(4) << int(files::Read::TooLarge) << QStringLiteral("too large");
        QTest::newRow("missing") << "missing" << qint64(5) << int(files::Read::Missing) << QString();
        // Opening a FIFO to read normally waits for a writer, and none comes here: a plain
        // blocking open would hang this row.
        QTest::newRow("a FIFO") << "fifo" << qint64(5) << int(files::Read::NotRegular) << QStringLiteral("not regular");
        // A folder counts as Failed with the system's reason, not as NotRegular.
        QTest::newRow("a folder") << "folder" << qint64(5) << int(files::Read::Failed)
                                  << QStringLiteral("Is a directory");
    }
    // Without waiting on what is not a regular file, and never past the limit.
    void readsWhole()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        QFETCH(int, read);
        QFETCH(QString, reason);
        const QString path = file("target");
        if (kind == "file")
            QVERIFY(writeFileBytes(path, "bytes"));
        else if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        // Starts with old content so that a failed read has to clear it, not just leave it alone.
        QByteArray bytes = "stale";
        QString error;
        QCOMPARE(int(files::readWhole(path, limit, &bytes, &error)), read);
        QCOMPARE(bytes, read == int(files::Read::Ok) ? QByteArray("bytes") : QByteArray());
        // The table holds only a short mark, because the path in the real message is not known
        // until the test runs.
        if (reason == "not regular")
            reason = QDir::toNativeSeparators(path) + QStringLiteral(" is not a regular file.");
        if (reason == "too large")
            QVERIFY2(error.startsWith("The file is larger than"), qPrintable(error));
        else
            QCOMPARE(error, reason);
    }

    // From an offset of an open file to its end, the file's own offset untouched.
    void readsAnOpenFileFromAnOffset()
    {
        QVERIFY(writeFileBytes(file("target"), "old and theirs"));
        const int fd = ::open(QFile::encodeName(file("target")).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QByteArray bytes;
        QString error;
        // Offset 8 skips "old and " and leaves the six bytes of "theirs", well within the limit of
        // 100.
        QCOMPARE(files::readOpen(fd, 8, 100, &bytes, &error), files::Read::Ok);
        QCOMPARE(bytes, QByteArray("theirs"));
        // Moving by 0 from the current place only reports the offset, which is still 0 as it was
        // after opening.
        QCOMPARE(::lseek(fd, 0, SEEK_CUR), off_t(0));
        // From the start there are 14 bytes, more than the limit of 6.
        QCOMPARE(files::readOpen(fd, 0, 6, &bytes, &error), files::Read::TooLarge);
        ::close(fd);
    }
};

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestWholeRead)
#include "tst_whole_read.moc"
