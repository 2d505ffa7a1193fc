// The store's whole load and whole save at 100, 1,000 and 10,000 user variables,
// timed in turn with QSettings (IniFormat) doing the same work on the same file
// and with reading the file and replacing it once. Targets: linear growth; at
// 10,000 the store's load at most three quarters of QSettings' time, its save at
// most half, and the save at most 3 x reading and replacing the file. The targets
// are the store's own: its saves keep no history (History/Keep off), and write
// the keys as the window's save does. The save with the history kept, and the
// save writing every key by itself, are timed in the same rounds and reported
// beside them; each round saves the same bytes, so the history finds them
// equal to its newest entry and writes none.

#include "ConfigWorkload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    const workload::PrivateUserFolders folders;
    QCoreApplication app(argc, argv);
    workload::useProgramSettings();
    const int runs = 21;
    const int sizes[] = {100, 1000, 10000};
    double loadMs[3], saveMs[3], historyMs[3], keyByKeyMs[3], settingsReadMs[3], settingsWriteMs[3], copyMs[3];
    bool ok = true;
    std::printf("%9s %9s | %10s %10s | %10s %10s | %12s | %12s %12s\n", "variables", "bytes", "store load", "QS read",
                "store save", "QS write", "read+replace", "with history", "key by key");
    for (int s = 0; s < 3; ++s) {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        const QByteArray bytes = workload::fixture(sizes[s]);
        if (!workload::writeFile(store.ConfigFilePath(), bytes))
            return 2;
        QList<workload::Entry> entries = workload::load(store);
        ConfigFile file(store.ConfigFilePath());
        file.load();
        workload::keepHistory(false);
        ok = ok && entries.size() > sizes[s] && workload::save(file, entries);
        const qsizetype expected = entries.size();

        std::vector<double> load, save, history, keyByKey, settingsRead, settingsWrite, copy;
        for (int r = 0; r < runs; ++r) {
            // QSettings keeps files it has read: each run gives it a file it has not seen.
            const QString readPath = dir.filePath(QStringLiteral("read%1.ini").arg(r));
            const QString writePath = dir.filePath(QStringLiteral("write%1.ini").arg(r));
            ok = ok && workload::writeFile(readPath, bytes) && workload::writeFile(writePath, bytes);

            load.push_back(workload::timeMs([&] { entries = workload::load(store); }));
            ok = ok && entries.size() == expected;
            settingsRead.push_back(
                workload::timeMs([&] { ok = workload::settingsRead(readPath, entries) == expected && ok; }));
            save.push_back(workload::timeMs([&] { ok = workload::save(file, entries) && ok; }));
            workload::keepHistory(true);
            history.push_back(workload::timeMs([&] { ok = workload::save(file, entries) && ok; }));
            workload::keepHistory(false);
            keyByKey.push_back(
                workload::timeMs([&] { ok = workload::save(file, entries, workload::Writing::KeyByKey) && ok; }));
            settingsWrite.push_back(workload::timeMs([&] { ok = workload::settingsWrite(writePath, entries) && ok; }));
            copy.push_back(workload::timeMs([&] { ok = workload::copyInPlace(store.ConfigFilePath()) && ok; }));
            QFile::remove(readPath);
            QFile::remove(writePath);
        }
        loadMs[s] = workload::median(load);
        saveMs[s] = workload::median(save);
        historyMs[s] = workload::median(history);
        keyByKeyMs[s] = workload::median(keyByKey);
        settingsReadMs[s] = workload::median(settingsRead);
        settingsWriteMs[s] = workload::median(settingsWrite);
        copyMs[s] = workload::median(copy);
        std::printf("%9d %9lld | %10.3f %10.3f | %10.3f %10.3f | %12.3f | %12.3f %12.3f   (ms, medians of %d)\n",
                    sizes[s], static_cast<long long>(QFileInfo(store.ConfigFilePath()).size()), loadMs[s],
                    settingsReadMs[s], saveMs[s], settingsWriteMs[s], copyMs[s], historyMs[s], keyByKeyMs[s], runs);
    }
    // Linear: ten times the variables may cost at most fifteen times as much.
    const bool loadLinear = loadMs[2] <= 15.0 * loadMs[1] && loadMs[1] <= 15.0 * loadMs[0];
    const bool saveLinear = saveMs[2] <= 15.0 * saveMs[1] && saveMs[1] <= 15.0 * saveMs[0];
    const double loadRatio = loadMs[2] / settingsReadMs[2];
    const double saveRatio = saveMs[2] / settingsWriteMs[2];
    const double copyRatio = saveMs[2] / copyMs[2];
    std::printf("growth 1,000 -> 10,000: load x%.2f, save x%.2f (linear: at most x15)  %s\n", loadMs[2] / loadMs[1],
                saveMs[2] / saveMs[1], loadLinear && saveLinear ? "PASS" : "FAIL");
    std::printf("at 10,000: load / QSettings read %.2f (at most 0.75)  %s\n", loadRatio,
                loadRatio <= 0.75 ? "PASS" : "FAIL");
    std::printf("at 10,000: save / QSettings write %.2f (at most 0.50)  %s\n", saveRatio,
                saveRatio <= 0.5 ? "PASS" : "FAIL");
    std::printf("at 10,000: save / read+replace %.2f (at most 3.00)  %s\n", copyRatio,
                copyRatio <= 3.0 ? "PASS" : "FAIL");
    std::printf("at 10,000 with the history kept (reported): save / QSettings write %.2f, save / read+replace %.2f\n",
                historyMs[2] / settingsWriteMs[2], historyMs[2] / copyMs[2]);
    std::printf("at 10,000 writing every key by itself (reported): save / read+replace %.2f\n",
                keyByKeyMs[2] / copyMs[2]);
    if (!ok)
        std::printf("a load, save or QSettings pass did not do its whole work\n");
    const bool pass = ok && loadLinear && saveLinear && loadRatio <= 0.75 && saveRatio <= 0.5 && copyRatio <= 3.0;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
