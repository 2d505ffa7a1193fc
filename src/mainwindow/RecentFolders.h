#pragma once

#include <QString>
#include <QStringList>

// The engine folders opened last, newest first, in the per-user settings beside
// the window position. Every window of the program shares the one list.
namespace recentfolders {

inline constexpr int Kept = 8;

// The stored list as it stands, folders that have gone included.
QStringList stored();
// The stored folders that still hold scorekeep.cfg, newest first.
QStringList available();
// Puts the folder first, dropping an older entry for it, the folders that no
// longer hold scorekeep.cfg, and the oldest past Kept.
void add(const QString &folder);
void clear();

} // namespace recentfolders
