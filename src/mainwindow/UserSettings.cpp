/*
 * Reads and writes the window's position and size, a status flag and a list of folders in one
 * key-value store. Numbers and the flag are stored as text and parsed on reading, so a missing or
 * malformed value shows up in the getter, as no number or as a flag of true.
 */
#include "mainwindow/UserSettings.h"

#include "platform/ProgramInfo.h"

namespace {

const QString Top = QStringLiteral("WindowPos/Top");
const QString Left = QStringLiteral("WindowPos/Left");
const QString Width = QStringLiteral("WindowPos/Width");
const QString Height = QStringLiteral("WindowPos/Height");
const QString ShowStatus = QStringLiteral("WindowPos/ShowStatus");
// Must stay the prefix of the Folders key, since clearing removes by this name.
const QString RecentGroup = QStringLiteral("RecentFolders");
const QString Folders = QStringLiteral("RecentFolders/Folders");

} // namespace

UserSettings::UserSettings() : m_store(programinfo::organisation(), programinfo::title()) {}

// Text that is not wholly an int gives nullopt, as does a missing key: " 120 " reads as 120,
// "12px" as nothing. The caller has to bring its own default.
std::optional<int> UserSettings::number(const QString &key) const
{
    bool ok = false;
    const int value = m_store.value(key).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> UserSettings::windowTop() const { return number(Top); }

std::optional<int> UserSettings::windowLeft() const { return number(Left); }

std::optional<int> UserSettings::windowWidth() const { return number(Width); }

std::optional<int> UserSettings::windowHeight() const { return number(Height); }

bool UserSettings::showStatus() const
{
    const QString stored = m_store.value(ShowStatus).toString().trimmed();
    // Only "False", in any letter case, turns the flag off; a missing key counts as true.
    return stored.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

void UserSettings::setWindowPosition(int top, int left)
{
    m_store.setValue(Top, QString::number(top));
    m_store.setValue(Left, QString::number(left));
}

void UserSettings::setWindowSize(int width, int height)
{
    m_store.setValue(Width, QString::number(width));
    m_store.setValue(Height, QString::number(height));
}

void UserSettings::setShowStatus(bool shown)
{
    m_store.setValue(ShowStatus, shown ? QStringLiteral("True") : QStringLiteral("False"));
}

QStringList UserSettings::recentFolders() const
{
    QStringList folders = m_store.value(Folders).toStringList();
    // A null QString equals an empty one, so this drops every empty entry.
    folders.removeAll(QString());
    return folders;
}

void UserSettings::setRecentFolders(const QStringList &folders) { m_store.setValue(Folders, folders); }

void UserSettings::clearRecentFolders() { m_store.remove(RecentGroup); }
