/*
 * Holds one process-wide pointer to the installed seam; with none, reach() does nothing and the
 * lock wait is ten seconds.
 */
#include "files/FileSteps.h"

namespace files {

namespace {
FileSteps *installed = nullptr;
} // namespace

FileSteps *FileSteps::get() { return installed; }

void FileSteps::set(FileSteps *steps) { installed = steps; }

void reach(Step step, const QString &path)
{
    if (installed)
        installed->reached(step, path);
}

int lockWaitMilliseconds() { return installed ? installed->lockWaitMilliseconds() : 10000; }

} // namespace files
