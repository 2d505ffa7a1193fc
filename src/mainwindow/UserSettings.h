#pragma once

#include <QSettings>
#include <QStringList>

#include <optional>

// The program's own settings in the per-user store: the window's place
// (WindowPos) and the engine folders opened last (RecentFolders).
class UserSettings {
public:
    UserSettings();

    // The stored corner in twips; empty when missing or not a number.
    std::optional<int> windowTop() const;
    std::optional<int> windowLeft() const;
    // The client's size in twips that the last Exit left; empty when missing or not a number.
    std::optional<int> windowWidth() const;
    std::optional<int> windowHeight() const;
    // Shown unless the stored mark says "False".
    bool showStatus() const;
    void setWindowPosition(int top, int left);
    void setWindowSize(int width, int height);
    void setShowStatus(bool shown);

    // Newest first, as stored: folders that have gone included.
    QStringList recentFolders() const;
    void setRecentFolders(const QStringList &folders);
    void clearRecentFolders();

private:
    std::optional<int> number(const QString &key) const;

    QSettings m_store;
};
