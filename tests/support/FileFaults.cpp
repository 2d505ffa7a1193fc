/*
 * Produces file conditions a test cannot wait for: a size limit on writes, a folder closed to new
 * names, a socket name in place of a file, and actions run at chosen file steps. Both classes work
 * from constructor to destructor. FileSizeLimit puts back the limits it read, while
 * FileStepActions clears the hook to null, so two of those must not overlap.
 */
#include "FileFaults.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // By default this signal ends the process; ignored, it lets the write return an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    m_previousSoft = previous.rlim_cur;
    m_previousHard = previous.rlim_max;
    rlimit small = previous;
    // Only the soft limit drops; the hard one stays, so even an unprivileged process may raise it
    // again afterwards.
    small.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit previous{};
    previous.rlim_cur = rlim_t(m_previousSoft);
    previous.rlim_max = rlim_t(m_previousHard);
    setrlimit(RLIMIT_FSIZE, &previous);
}

void restoreOwnerAccess(const QString &dir)
{
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

FileStepActions::FileStepActions() { files::FileSteps::set(this); }

FileStepActions::~FileStepActions() { files::FileSteps::set(nullptr); }

void FileStepActions::reached(files::Step step, const QString &)
{
    reachedSteps << step;
    const auto action = actions.find(step);
    // A step without an action, or with an empty function, is only recorded.
    if (action != actions.end() && action->second)
        action->second();
}

bool lockFolderKeepFileWritable(const QString &folder, const QString &file)
{
    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto readEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                           | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    return QFile::setPermissions(file, readWrite) && QFile::setPermissions(folder, readEnter);
}

bool bindSocketAt(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte stays free for the terminating zero, which the zeroed address already holds.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
