// LoadConfig and SaveConfig on the real window at 100, 1,000 and 10,000 user
// variables with 1,000 logs. Targets: linear growth; at 10,000 a save within
// 2 x and a load within 3 x of the store-level load and save of the same file,
// measured in the same run.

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
    QApplication app(argc, argv);
    const int runs = 15;
    const int sizes[] = {100, 1000, 10000};
    double loadMs[3], saveMs[3], storeLoadMs[3], storeSaveMs[3];
    bool ok = true;
    for (int s = 0; s < 3; ++s) {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        if (!workload::writeFixture(store, workload::fixture(sizes[s], 1000)))
            return 2;

        // The window's figures and the store's on the same file, taken in turn
        // so that both meet the same state of the machine. Only the load is
        // timed, not building the window.
        workload::Loaded loaded = workload::load(store);
        ok = ok && loaded.variables.size() == sizes[s];
        std::unique_ptr<frmMain> window;
        {
            std::vector<double> times, storeTimes;
            for (int r = 0; r < runs; ++r) {
                window = std::make_unique<frmMain>(dir.path());
                times.push_back(workload::medianMs(1, [&] { window->settingsIo()->LoadConfig(); }));
                storeTimes.push_back(workload::medianMs(1, [&] { loaded = workload::load(store); }));
            }
            loadMs[s] = workload::median(times);
            storeLoadMs[s] = workload::median(storeTimes);
        }
        // The output folder (for the background image step) inside the temporary folder.
        window->findChild<QLineEdit *>(QStringLiteral("txtDestPath"))->setText(dir.filePath(QStringLiteral("output")));
        workload::pairedMedianMs(
            runs, [&] { ok = window->settingsIo()->SaveConfig() && ok; },
            [&] { ok = workload::save(store, loaded) && ok; }, &saveMs[s], &storeSaveMs[s]);

        std::printf("%6d variables, 1,000 logs: LoadConfig %8.3f ms (store %7.3f), SaveConfig %8.3f ms (store %7.3f)\n",
                    sizes[s], loadMs[s], storeLoadMs[s], saveMs[s], storeSaveMs[s]);
    }
    const bool linear = loadMs[2] <= 15.0 * loadMs[1] && saveMs[2] <= 15.0 * saveMs[1];
    const double loadRatio = loadMs[2] / storeLoadMs[2];
    const double saveRatio = saveMs[2] / storeSaveMs[2];
    std::printf("growth 1,000 -> 10,000: LoadConfig x%.2f, SaveConfig x%.2f (linear: at most x15)\n",
                loadMs[2] / loadMs[1], saveMs[2] / saveMs[1]);
    std::printf("at 10,000: LoadConfig / store load %.2f (target at most 3.00), SaveConfig / store save %.2f (target at most 2.00)\n",
                loadRatio, saveRatio);
    const bool pass = ok && linear && loadRatio <= 3.0 && saveRatio <= 2.0;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
