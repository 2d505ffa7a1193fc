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
