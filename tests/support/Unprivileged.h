#pragma once

#include <QString>

// Root passes every permission check; tests of unwritable files and folders run
// under an unprivileged effective user while this lives, as an admin's account would.
class Unprivileged {
public:
    explicit Unprivileged(const QString &dir);
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when the test runs as root and cannot act as another user.
    bool effective() const;

private:
    bool m_active = false;
};
