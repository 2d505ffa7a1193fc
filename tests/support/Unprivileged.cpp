/*
 * Switches the effective user between root and an unprivileged one, moving the state folder's
 * ownership along. Changing owners needs root, so the folder is handed over before root is given
 * up and handed back after it is regained. Without root at the start, nothing is switched.
 */
#include "Unprivileged.h"

#include "files/StateFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <unistd.h>

namespace {
const uid_t UnprivilegedUser = 65534;
} // namespace

void handStateFolderTo(unsigned owner)
{
    if (geteuid() != 0)
        return;
    const QString folder = files::stateFolder();
    QDir().mkpath(folder);
    // lchown changes a link itself and not its target; the group id of -1 leaves the group as it
    // is.
    if (::lchown(QFile::encodeName(folder).constData(), uid_t(owner), gid_t(-1)) != 0)
        qWarning("cannot hand the state folder over");
    QDirIterator files(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        if (::lchown(QFile::encodeName(files.next()).constData(), uid_t(owner), gid_t(-1)) != 0)
            qWarning("cannot hand a state file over");
}

Unprivileged::Unprivileged(const QString &dir)
{
    if (geteuid() != 0)
        return;
    // The effective group stays the test's, so the group's bits are the ones that count.
    QFile::setPermissions(dir, QFile::permissions(dir) | QFileDevice::ExeGroup | QFileDevice::ReadGroup
                                   | QFileDevice::ExeOther | QFileDevice::ReadOther);
    handStateFolderTo(UnprivilegedUser);
    m_active = seteuid(UnprivilegedUser) == 0;
    // The switch failed, so the folder goes back to root at once.
    if (!m_active)
        handStateFolderTo(0);
}

Unprivileged::~Unprivileged()
{
    if (!m_active)
        return;
    // Only the effective id was changed; the real one is still root, which permits the return.
    if (seteuid(0) != 0)
        qFatal("cannot return to the test's own user");
    handStateFolderTo(0);
}

bool Unprivileged::effective() const { return m_active || geteuid() != 0; }

void Unprivileged::asTestUser(const std::function<void()> &action) const
{
    // When no switch is active, the action simply runs as the current user.
    if (m_active && seteuid(0) != 0)
        qFatal("cannot return to the test's own user");
    action();
    if (m_active && seteuid(UnprivilegedUser) != 0)
        qFatal("cannot act as the unprivileged user again");
}
