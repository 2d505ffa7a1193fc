#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace fonts {

namespace {

bool copperplateInstalled = false;

} // namespace

void installSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList families = QFontDatabase::families();
    copperplateInstalled = families.contains(Copperplate, Qt::CaseInsensitive);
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
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                              QStringLiteral("DejaVu Sans")};
    substitute(Copperplate,
               {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
    substitute(Tahoma, sans);
    substitute(SansSerif, sans);
    substitute(Arial, sans);
    substitute(Courier, {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
                         QStringLiteral("DejaVu Sans Mono")});
}

QFont named(const QString &family, qreal pointSize, int windowsWeight)
{
    // The window asks for a handful of fonts hundreds of times; make each once.
    static QHash<QString, QFont> made;
    const QString key = QStringLiteral("%1|%2|%3").arg(family).arg(pointSize).arg(windowsWeight);
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    installSubstitutions();
    QFont font(family);
    // Geometry is fixed at 15 twips (96 logical dpi) to a pixel; the fonts take the
    // same scale, so a caption keeps its size relative to its control on any screen.
    font.setPixelSize(qMax(1, qRound(pointSize * 96.0 / 72.0)));
    font.setWeight(static_cast<QFont::Weight>(windowsWeight));
    // Copperplate has capitals only; a stand-in shows its small letters as small capitals.
    // Set either way, so that a control never takes small capitals from its container.
    const bool standIn = !copperplateInstalled && family.compare(Copperplate, Qt::CaseInsensitive) == 0;
    font.setCapitalization(standIn ? QFont::SmallCaps : QFont::MixedCase);
    made.insert(key, font);
    return font;
}

} // namespace fonts
