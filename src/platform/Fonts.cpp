#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace fonts {

void installSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList families = QFontDatabase::families();
    auto substitute = [&](const QString &name, const QStringList &candidates) {
        if (families.contains(name, Qt::CaseInsensitive))
            return;
        QStringList present;
        for (const QString &candidate : candidates)
            if (families.contains(candidate, Qt::CaseInsensitive))
                present << candidate;
        if (!present.isEmpty())
            QFont::insertSubstitutions(name, present);
    };
    substitute(Copperplate, {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    substitute(Tahoma, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    substitute(SansSerif, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    substitute(Arial, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    substitute(Courier, {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont named(const QString &family, qreal pointSize, int windowsWeight)
{
    installSubstitutions();
    QFont font(family);
    // Geometry is fixed at 15 twips (96 logical dpi) to a pixel; the fonts take the
    // same scale, so a caption keeps its size relative to its control on any screen.
    font.setPixelSize(qMax(1, qRound(pointSize * 96.0 / 72.0)));
    font.setWeight(static_cast<QFont::Weight>(windowsWeight));
    // Copperplate has capitals only; a stand-in shows its small letters as small capitals.
    // Set either way, so that a control never takes small capitals from its container.
    const bool standIn = family.compare(Copperplate, Qt::CaseInsensitive) == 0
                         && QFontInfo(font).family().compare(Copperplate, Qt::CaseInsensitive) != 0;
    font.setCapitalization(standIn ? QFont::SmallCaps : QFont::MixedCase);
    return font;
}

} // namespace fonts
