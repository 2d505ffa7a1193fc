// The saving side of bench/killed-saves.sh: one save or one Restore Previous
// of a configuration through ConfigFile, for the script to kill at a random
// moment. Each step of the file layer is told on standard output as it is
// reached, with the milliseconds since the save began.
//
//   bench_killed_saves make <config> <megabytes>  a large file with min_kills=7777
//   bench_killed_saves save <config> <value>      saves min_kills=<value>
//   bench_killed_saves crash <config> <value>     the same save, ended between its write and the truncate
//   bench_killed_saves restore <config>           writes back what a cut-off save kept
//   bench_killed_saves settle <config>            what the next opening does, answering Restore Previous

#include "config/ConfigFile.h"
#include "files/FileSteps.h"
#include "files/KeptCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

QElapsedTimer sinceStart;

void tell(const char *what)
{
    std::printf("%s %lld\n", what, static_cast<long long>(sinceStart.elapsed()));
    std::fflush(stdout);
}

const char *stepName(files::Step step)
{
    switch (step) {
    case files::Step::LockBusy:
        return "lock-busy";
    case files::Step::BeforeKeep:
        return "before-keep";
    case files::Step::AfterKeep:
        return "after-keep";
    case files::Step::BeforeTruncate:
        return "before-truncate";
    case files::Step::BeforeRename:
        return "before-rename";
    case files::Step::Replaced:
        return "replaced";
    }
    return "?";
}

class TellingSteps : public files::FileSteps {
public:
    explicit TellingSteps(bool crash) : m_crash(crash) { files::FileSteps::set(this); }
    ~TellingSteps() override { files::FileSteps::set(nullptr); }
    void reached(files::Step step, const QString &) override
    {
        tell(stepName(step));
        if (m_crash && step == files::Step::BeforeTruncate)
            ::_exit(0);
    }

private:
    bool m_crash;
};

int make(const QString &path, int megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    file.write("[Game]\r\nmin_kills=7777\r\n[Mine]\r\nkeep=1\r\n[Big]\r\n");
    // Lines that differ from their neighbours: a write cut off shows.
    const int lineBytes = 100 * 1024;
    for (int i = 0; i < megabytes * 10; ++i)
        file.write("value" + QByteArray::number(i) + "=" + QByteArray(lineBytes, char('a' + i % 26)) + "\r\n");
    return file.flush() ? 0 : 1;
}

int save(const QString &path, const QByteArray &value, bool crash)
{
    ConfigFile file(path);
    if (file.load().status != ConfigFile::Loaded::Read)
        return 2;
    const TellingSteps steps(crash);
    sinceStart.start();
    tell("saving");
    const ConfigFile::Saving saving =
        file.save([&value](IniDocument &document) { document.setValue("Game", "min_kills", value); },
                  [](const QByteArray &) { return false; });
    tell(saving.saved() ? "saved" : "failed");
    if (!saving.saved())
        std::fprintf(stderr, "%s\n", qPrintable(saving.reason));
    return saving.saved() ? 0 : 1;
}

int restore(const QString &path)
{
    const ConfigFile file(path);
    const TellingSteps steps(false);
    sinceStart.start();
    tell("restoring");
    QString reason;
    const bool restored = file.restorePrevious(&reason);
    tell(restored ? "restored" : "failed");
    if (!restored)
        std::fprintf(stderr, "%s\n", qPrintable(reason));
    return restored ? 0 : 1;
}

int settle(const QString &path)
{
    const ConfigFile file(path);
    const bool marked = files::saveWasInterrupted(path);
    const ConfigFile::Interruption found = file.interruption();
    if (!found.interrupted) {
        std::puts(marked ? "untouched" : "none");
        return 0;
    }
    if (!found.restorable) {
        file.keepCurrent();
        std::printf("refused %s\n", qPrintable(found.refusal));
        return 0;
    }
    QString reason;
    if (!file.restorePrevious(&reason)) {
        std::printf("failed %s\n", qPrintable(reason));
        return 1;
    }
    std::puts("restored");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ludomark"));
    QCoreApplication::setApplicationName(QStringLiteral("rosterpilotq3"));
    const QStringList args = app.arguments();
    const QString mode = args.value(1), path = args.value(2);
    if (mode == "make" && args.size() == 4)
        return make(path, args[3].toInt());
    if ((mode == "save" || mode == "crash") && args.size() == 4)
        return save(path, args[3].toLatin1(), mode == "crash");
    if (mode == "restore" && args.size() == 3)
        return restore(path);
    if (mode == "settle" && args.size() == 3)
        return settle(path);
    std::fputs("usage: bench_killed_saves make|save|crash|restore|settle <config> [value]\n", stderr);
    return 64;
}
