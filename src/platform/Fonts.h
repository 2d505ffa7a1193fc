#pragma once

#include <QFont>
#include <QString>

// The program's fonts are asked for by their Windows names; substitutions map each
// to an installed font where the named one is missing.
namespace fonts {

inline const QString Copperplate = QStringLiteral("Copperplate Gothic Light");
inline const QString Tahoma = QStringLiteral("Tahoma");
inline const QString SansSerif = QStringLiteral("MS Sans Serif");
inline const QString Arial = QStringLiteral("Arial");
inline const QString Courier = QStringLiteral("Courier");

// Registers the substitutions once; safe to call again.
void installSubstitutions();

// A font by name, point size and Windows weight (300 light, 400 normal, 600 semibold, 700 bold).
// The point size is taken at 96 dpi, the scale of the twip conversion.
QFont named(const QString &family, qreal pointSize, int windowsWeight = 400);

} // namespace fonts
