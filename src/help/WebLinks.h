#pragma once

#include <QString>

// The web pages the Help menu opens.
namespace weblinks {

// Base addresses (scheme and host) of the maker's and the engine's web sites.
inline const QString MakerSite = QStringLiteral("https://www.ludomark.example");
inline const QString EngineSite = QStringLiteral("https://scorekeep.example");

// major.minor as a decimal number with two places and a point, whatever the locale.
QString updateVersionValue(int major, int minor);

QString updateCheck(int major, int minor);
QString feedback();
QString bugReport();
QString makerHome();
QString engineHome();

} // namespace weblinks
