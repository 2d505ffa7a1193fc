#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// An open-file dialog object of the main window. It keeps the file chosen last in
// it, and the next use starts there.
class OpenDialogControl {
public:
    QString title;
    // Filter in the "Description|pattern|Description|pattern" form.
    QString filter;
    QString defaultSuffix;
    // Where the first use starts.
    QString startFolder;

    // Only an existing file can be confirmed. Returns its full path; empty on cancel.
    std::optional<QString> show(QWidget *parent);

    // "Description|pattern|..." as the toolkit's filter entries, "Description (patterns)".
    static QStringList toQtFilters(const QString &filter);

private:
    QString m_fileName;
};
