#include "Unprivileged.h"

#include <QFile>

#include <unistd.h>

Unprivileged::Unprivileged(const QString &dir)
{
    if (geteuid() != 0)
        return;
    // The effective group stays the test's, so the group's bits are the ones that count.
    QFile::setPermissions(dir, QFile::permissions(dir) | QFileDevice::ExeGroup | QFileDevice::ReadGroup
                                   | QFileDevice::ExeOther | QFileDevice::ReadOther);
    m_active = seteuid(65534) == 0;
}

Unprivileged::~Unprivileged()
{
    if (m_active && seteuid(0) != 0)
        qFatal("cannot return to the test's own user");
}

bool Unprivileged::effective() const { return m_active || geteuid() != 0; }
