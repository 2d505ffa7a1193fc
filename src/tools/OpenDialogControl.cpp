#include "tools/OpenDialogControl.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> OpenDialogControl::show(QWidget *parent)
{
    platform::OpenFileRequest request;
    request.title = title;
    request.filters = toQtFilters(filter);
    request.initialFile = m_fileName;
    request.initialFolder = startFolder;
    request.defaultSuffix = defaultSuffix;
    // The game keeps its logs in a hidden folder of the home folder (~/.q3a).
    request.showHidden = true;
    const std::optional<QString> chosen = platform::Platform::get().openFile(parent, request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    m_fileName = QDir::toNativeSeparators(QFileInfo(*chosen).absoluteFilePath());
    return m_fileName;
}

QStringList OpenDialogControl::toQtFilters(const QString &filter)
{
    QStringList entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // Windows separates patterns with ";", the toolkit with blanks.
        const QString patterns = parts.at(i + 1)
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                     .replaceInStrings(QStringLiteral(" "), QString())
                                     .join(QLatin1Char(' '));
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        // A description that already shows its patterns keeps them as they stand.
        if (description.endsWith(shown))
            entries << description;
        else
            entries << (description.isEmpty() ? shown : description + QLatin1Char(' ') + shown);
    }
    return entries;
}
