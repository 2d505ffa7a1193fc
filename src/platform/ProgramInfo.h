#pragma once

#include <QString>

// The program's name and version record.
namespace programinfo {

inline constexpr int Major = RP_VERSION_MAJOR;
inline constexpr int Minor = RP_VERSION_MINOR;
inline constexpr int Revision = RP_VERSION_PATCH;

inline QString title() { return QStringLiteral("rosterpilotq3"); }
inline QString productName() { return QStringLiteral("Ludomark's Rosterpilot for Quake 3 Arena"); }
inline QString organisation() { return QStringLiteral("Ludomark"); }
inline QString fullVersion() { return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision); }

// The installed desktop entry, without ".desktop".
inline QString desktopEntryName() { return QStringLiteral("example.ludomark.rosterpilot"); }

// The engine's executable in a program directory.
inline QString engineFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("scorekeep.exe");
#else
    return QStringLiteral("scorekeep");
#endif
}

} // namespace programinfo
