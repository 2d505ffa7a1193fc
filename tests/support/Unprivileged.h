#pragma once

#include <QString>

#include <functional>

// Root passes every permission check; tests of unwritable files and folders run
// under an unprivileged effective user while this lives, as an admin's account
// would. The state folder (and what it holds) is that user's meanwhile: it is
// used only when it belongs to the user who saves.
class Unprivileged {
public:
    explicit Unprivileged(const QString &dir);
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when the test runs as root and cannot act as another user.
    bool effective() const;
    // Runs action as the test's own user, as another program of the admin's would.
    void asTestUser(const std::function<void()> &action) const;

private:
    bool m_active = false;
};

// The state folder and its files belong to the user given (root's tests act as
// 65534 while Unprivileged lives, and their children too).
void handStateFolderTo(unsigned owner);
