#pragma once

#include <QString>

namespace files {

// The moments of a save or a restore at which another program's write matters.
enum class Step {
    LockBusy,       // another save holds the file's lock; the save waits a little
    BeforeKeep,     // in place: the file read, its present content not yet kept
    AfterKeep,      // in place: the kept copy and the marker on the disk
    BeforeTruncate, // in place: the new bytes written, the file not yet cut to size
    BeforeRename,   // by rename: the new file whole beside the file, about to replace it
    Replaced,       // either way: the new content in place, the lock still held
};

// The file layer's seam: tests stand at a step (as another program, a second
// window or a crash) and shorten the wait for a lock. The program installs none.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    virtual void reached(Step step, const QString &path) = 0;
    // How long a save waits for another save of the same file.
    virtual int lockWaitMilliseconds() const { return 10000; }

    static FileSteps *get();
    // nullptr removes it. The caller keeps ownership.
    static void set(FileSteps *steps);
};

// Tells the installed seam, if any.
void reach(Step step, const QString &path);
int lockWaitMilliseconds();

} // namespace files
