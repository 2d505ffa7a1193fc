// Whole load and whole save through the store at 100, 1,000 and 10,000 user
// variables. Targets: linear growth, and at 10,000 a save within 1.5 x of reading
// the file and replacing it once with the same bytes.

#include "ConfigWorkload.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 31;
    const int sizes[] = {100, 1000, 10000};
    double loadMs[3], saveMs[3], copyMs[3];
    qint64 bytes[3];
    bool ok = true;
    for (int s = 0; s < 3; ++s) {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        if (!workload::writeFixture(store, workload::fixture(sizes[s])))
            return 2;
        workload::Loaded loaded = workload::load(store);
        ok = ok && loaded.variables.size() == sizes[s];
        ok = ok && workload::save(store, loaded);
        bytes[s] = QFileInfo(store.ConfigFilePath()).size();
        loadMs[s] = workload::medianMs(runs, [&] { loaded = workload::load(store); });
        workload::pairedMedianMs(
            runs, [&] { ok = workload::save(store, loaded) && ok; },
            [&] { ok = workload::copyInPlace(store.ConfigFilePath()) && ok; }, &saveMs[s], &copyMs[s]);
        std::printf("%6d variables, %8lld bytes: load %8.3f ms, save %8.3f ms, read+replace %8.3f ms\n",
                    sizes[s], static_cast<long long>(bytes[s]), loadMs[s], saveMs[s], copyMs[s]);
    }
    // Linear: ten times the variables may cost at most fifteen times as much.
    const bool loadLinear = loadMs[2] <= 15.0 * loadMs[1] && loadMs[1] <= 15.0 * loadMs[0];
    const bool saveLinear = saveMs[2] <= 15.0 * saveMs[1] && saveMs[1] <= 15.0 * saveMs[0];
    const double ratio = saveMs[2] / copyMs[2];
    std::printf("growth 1,000 -> 10,000: load x%.2f, save x%.2f (linear: at most x15)\n",
                loadMs[2] / loadMs[1], saveMs[2] / saveMs[1]);
    std::printf("save at 10,000 / read+replace: %.2f (target at most 1.50)\n", ratio);
    const bool pass = ok && loadLinear && saveLinear && ratio <= 1.5;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
