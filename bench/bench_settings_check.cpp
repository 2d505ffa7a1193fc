// The settings check of an engine folder with 1,000 game logs, beside the
// window's save of the same settings: the check that Create Stats makes after
// its save (read the file, check it), and File > Check Settings (the window's
// settings, checked). Target: each check within the save's time, so that the
// check at most doubles the wait before the engine starts.

#include "ConfigWorkload.h"

#include "config/ConfigFile.h"
#include "config/SettingsCheck.h"
#include "engine/EngineProcess.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool writeEmpty(const QString &path) { return workload::writeFile(path, "  0:00 InitGame: \\mapname\\q3dm17\n"); }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = 15;
    const int logs = 1000;

    QTemporaryDir dir;
    const QDir folder(dir.path());
    const ConfigStore store(dir.path());
    bool ok = workload::writeFile(store.ConfigFilePath(), workload::fixture(100, logs));
    // Every file the settings name, so that the check walks all of them.
    ok = ok && writeEmpty(folder.filePath(QStringLiteral("games.log")));
    for (int i = 1; i < logs; ++i)
        ok = ok && writeEmpty(folder.filePath(QStringLiteral("server%1.log").arg(i)));
    ok = ok && folder.mkpath(QStringLiteral("templates"));
    ok = ok && workload::writeFile(engineprocess::enginePath(dir.path()), "#!/bin/sh\n");
    QFile::setPermissions(engineprocess::enginePath(dir.path()), QFile::ReadOwner | QFile::ExeOwner);
    if (!ok)
        return 2;

    frmMain window(dir.path());
    window.settingsIo()->LoadConfig();
    const settingscheck::EngineFolder engine{dir.path(), engineprocess::enginePath(dir.path())};
    std::vector<double> save, afterSave, ofWindow;
    int problems = -1;
    for (int r = 0; r < runs; ++r) {
        save.push_back(workload::timeMs([&] { ok = window.settingsIo()->saveSettings() && ok; }));
        afterSave.push_back(workload::timeMs([&] {
            const ConfigFile::Load saved = ConfigFile(store.ConfigFilePath()).load();
            ok = saved.status == ConfigFile::Loaded::Read && ok;
            problems = int(settingscheck::check(saved.document, engine).size());
        }));
        ofWindow.push_back(workload::timeMs(
            [&] { settingscheck::check(IniDocument::fromBytes(window.settingsIo()->bytesToSave()), engine); }));
    }
    const double saveMs = workload::median(save);
    const double afterSaveMs = workload::median(afterSave);
    const double ofWindowMs = workload::median(ofWindow);
    std::printf("%d game logs, %d problems found (the missing templates)\n", logs, problems);
    std::printf("save: %.2f ms; check after the save: %.2f ms (%.2f x); check of the window: %.2f ms (%.2f x)\n",
                saveMs, afterSaveMs, afterSaveMs / saveMs, ofWindowMs, ofWindowMs / saveMs);
    const bool withinTarget = afterSaveMs <= saveMs && ofWindowMs <= saveMs;
    std::printf("target (each check within the save's time): %s\n", withinTarget ? "met" : "missed");
    return ok ? 0 : 1;
}
