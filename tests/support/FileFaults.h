#pragma once

#include <QString>
#include <QtGlobal>

// A full disk: while this lives, the process cannot make a file longer than
// `bytes`. A write past it fails with an error instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    quint64 m_previousSoft = 0;
    quint64 m_previousHard = 0;
};

// The owner may read, write and enter the folder again, so that a test that made
// it read-only can clean it up.
void restoreOwnerAccess(const QString &dir);

#include "files/FileSteps.h"

#include <QList>

#include <functional>
#include <map>

// The file layer's seam for a test: runs what the test put at a step (as
// another program, a second window or a crash would act there) and records the
// steps reached. Installs itself for its lifetime.
class FileStepActions : public files::FileSteps {
public:
    FileStepActions();
    ~FileStepActions() override;
    FileStepActions(const FileStepActions &) = delete;
    FileStepActions &operator=(const FileStepActions &) = delete;

    std::map<files::Step, std::function<void()>> actions;
    int lockWait = 10000;
    QList<files::Step> reachedSteps;

    void reached(files::Step step, const QString &path) override;
    int lockWaitMilliseconds() const override { return lockWait; }
};

// The folder refuses new files while the file in it may be written, as the
// unprivileged user sees them (it keeps the test's group, whose bits count):
// a root-owned folder on a shared server. False when either cannot be set.
[[nodiscard]] bool lockFolderKeepFileWritable(const QString &folder, const QString &file);

// A socket bound at path, and closed: its name stays there, no file.
[[nodiscard]] bool bindSocketAt(const QString &path);
