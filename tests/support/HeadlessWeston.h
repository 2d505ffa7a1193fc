#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// A headless Weston compositor of the calling test's own: its own runtime folder,
// socket and a screen of 1024 x 768. Start it before the application object, so
// that the test process itself can be one of its Wayland clients.
class HeadlessWeston {
public:
    // Starts the compositor and waits until it takes clients.
    HeadlessWeston();
    // Ends the compositor (and with it every client still connected).
    ~HeadlessWeston();
    HeadlessWeston(const HeadlessWeston &) = delete;
    HeadlessWeston &operator=(const HeadlessWeston &) = delete;

    // What is not installed for it, for a skip message; empty when all is there.
    QString missing() const { return m_missing; }
    // Why it does not run although all is there; empty when it runs.
    QString failure() const { return m_failure; }
    bool isRunning() const { return m_missing.isEmpty() && m_failure.isEmpty(); }

    // Points this process's Wayland clients, and the programs it starts, at the compositor.
    void becomeClient() const;

    // The compositor's scene graph as its debug tool prints it: one view a window,
    // with the window's title and the client's process id.
    QString sceneGraph() const;
    // The title of the process's top-level window on the screen, of that application
    // id where one is given; empty while there is none.
    QString windowTitle(qint64 pid, const QString &appId = {}) const;
    // Takes a screenshot of the whole screen, once it has settled, into pngPath;
    // false when none was written.
    bool screenshot(const QString &pngPath) const;

private:
    QTemporaryDir m_runtime;
    QString m_socket = QStringLiteral("wayland-rptest");
    pid_t m_pid = 0;
    QString m_missing;
    QString m_failure;
};
