/*
 * Builds the addresses behind the Help menu by adding a fixed page path to one of two site bases;
 * only the update check adds a computed value, the version.
 */
#include "help/WebLinks.h"

namespace weblinks {

QString updateVersionValue(int major, int minor)
{
    // QString's conversions are locale-free (always a point), unlike QLocale's.
    const double value = QStringLiteral("%1.%2").arg(major).arg(minor).toDouble();
    return QString::number(value, 'f', 2);
}

QString updateCheck(int major, int minor)
{
    return MakerSite + QStringLiteral("/rosterpilot/update.asp?ver=") + updateVersionValue(major, minor);
}

QString feedback() { return MakerSite + QStringLiteral("/rosterpilot/feedback.asp?from=rosterpilotq3"); }

QString bugReport() { return MakerSite + QStringLiteral("/bugs/default.asp?from=rosterpilotq3"); }

QString makerHome() { return MakerSite + QStringLiteral("/default.asp?from=rosterpilotq3"); }

QString engineHome() { return EngineSite + QStringLiteral("/scorekeep"); }

} // namespace weblinks
