// The single-key interface of the configuration library in a program that links
// Qt Core and the library alone. Exits 0 when every step reads back as written.

#include "config/ConfigStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Counts the steps that did not hold; main turns any count above zero into exit status 1.
int failures = 0;

// Reports a failed step on stderr and carries on, so one run can show several failures. Later
// steps read what earlier ones wrote, so a failed write may show up again further down.
void expect(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    expect(dir.isValid(), "a temporary folder");
    const ConfigStore store(dir.path());

    expect(store.ReadIni(QStringLiteral("Main"), QStringLiteral("src_path")).isEmpty(), "a missing file reads empty");
    expect(store.WriteIni(QStringLiteral("Main"), QStringLiteral("src_path"), QStringLiteral("./templates")),
           "the first key is written");
    expect(store.WriteIni(QStringLiteral("Main"), QStringLiteral("use_db"), QStringLiteral("1")),
           "a second key is written");
    expect(store.WriteIni(QStringLiteral("HTML"), QStringLiteral("file_ext"), QStringLiteral(".htm")),
           "a key in a new section is written");
    expect(store.ReadIni(QStringLiteral("main"), QStringLiteral("SRC_PATH")) == QStringLiteral("./templates"),
           "names read back without regard to case");
    // The second key joins the Main section already there, below src_path, while HTML gets a
    // header of its own at the end. A file just created starts with the two empty lines as well.
    expect(fileBytes(store.ConfigFilePath())
               == "\r\n\r\n[Main]\r\nsrc_path=./templates\r\nuse_db=1\r\n\r\n\r\n[HTML]\r\nfile_ext=.htm\r\n",
           "each section after two empty lines, every line ending in CR LF");

    // Clearing has to come after the comparison of bytes above, which expects both keys of Main.
    expect(store.ClearSectionKeys(QStringLiteral("Main")), "a section is cleared");
    expect(store.ReadIni(QStringLiteral("Main"), QStringLiteral("use_db")).isEmpty(), "a cleared key reads empty");
    expect(store.ReadIni(QStringLiteral("HTML"), QStringLiteral("file_ext")) == QStringLiteral(".htm"),
           "another section keeps its keys");

    std::printf("%s\n", failures ? "FAIL" : "PASS");
    return failures ? 1 : 0;
}
