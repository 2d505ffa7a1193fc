// The window's own LoadConfig and save (saveSettings) at 100, 1,000 and 10,000 user
// variables with 1,000 logs, beside the store-level load and save of the same
// file (loads timed in turn, saves one series after the other). Targets: linear
// growth; at 10,000 the window's load within 2 x of the store's, its save within 3 x.

#include "ConfigWorkload.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const workload::PrivateUserFolders folders;
    QApplication app(argc, argv);
    const int runs = 15;
    const int sizes[] = {100, 1000, 10000};
    double loadMs[3], saveMs[3], storeLoadMs[3], storeSaveMs[3];
    bool ok = true;
    for (int s = 0; s < 3; ++s) {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        if (!workload::writeFile(store.ConfigFilePath(), workload::fixture(sizes[s], 1000)))
            return 2;
        QList<workload::Entry> entries = workload::load(store);
        const qsizetype expected = entries.size();
        ok = ok && expected > sizes[s] + 2000;

        // A fresh window for every load (a load adds list entries); only the
        // load is timed, not building the window.
        std::unique_ptr<frmMain> window;
        std::vector<double> load, storeLoad, save, storeSave;
        for (int r = 0; r < runs; ++r) {
            window = std::make_unique<frmMain>(dir.path());
            load.push_back(workload::timeMs([&] { window->settingsIo()->LoadConfig(); }));
            storeLoad.push_back(workload::timeMs([&] { entries = workload::load(store); }));
            ok = ok && entries.size() == expected;
        }
        // The output folder (for the background image step) inside the temporary folder.
        auto *destPath = window->findChild<QLineEdit *>(QStringLiteral("txtDestPath"));
        if (!destPath)
            return 2;
        destPath->setText(dir.filePath(QStringLiteral("output")));
        // The window's saves first: a store save in between would change the file
        // under the window, and its save would stop to ask about that.
        for (int r = 0; r < runs; ++r)
            save.push_back(workload::timeMs([&] { ok = window->settingsIo()->saveSettings() && ok; }));
        ConfigFile file(store.ConfigFilePath());
        file.load();
        for (int r = 0; r < runs; ++r)
            storeSave.push_back(workload::timeMs([&] { ok = workload::save(file, entries) && ok; }));
        loadMs[s] = workload::median(load);
        storeLoadMs[s] = workload::median(storeLoad);
        saveMs[s] = workload::median(save);
        storeSaveMs[s] = workload::median(storeSave);
        std::printf("%6d variables, 1,000 logs: LoadConfig %8.3f ms (store %7.3f), save %8.3f ms (store %7.3f)\n",
                    sizes[s], loadMs[s], storeLoadMs[s], saveMs[s], storeSaveMs[s]);
    }
    const bool linear = loadMs[2] <= 15.0 * loadMs[1] && saveMs[2] <= 15.0 * saveMs[1];
    const double loadBound = 2.0, saveBound = 3.0;
    const double loadRatio = loadMs[2] / storeLoadMs[2];
    const double saveRatio = saveMs[2] / storeSaveMs[2];
    std::printf("growth 1,000 -> 10,000: LoadConfig x%.2f, save x%.2f (linear: at most x15)  %s\n",
                loadMs[2] / loadMs[1], saveMs[2] / saveMs[1], linear ? "PASS" : "FAIL");
    std::printf("at 10,000: LoadConfig / store load %.2f (at most %.2f)  %s\n", loadRatio, loadBound,
                loadRatio <= loadBound ? "PASS" : "FAIL");
    std::printf("at 10,000: save / store save %.2f (at most %.2f)  %s\n", saveRatio, saveBound,
                saveRatio <= saveBound ? "PASS" : "FAIL");
    if (!ok)
        std::printf("a load or save did not do its whole work\n");
    const bool pass = ok && linear && loadRatio <= loadBound && saveRatio <= saveBound;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
