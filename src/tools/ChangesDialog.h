#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

// "Changes": what differs between two versions of the file, key by key and as
// the exact text, before anything is written.
class ChangesDialog : public QDialog {
    Q_OBJECT
public:
    // The two versions and what to call them: a column heading each ("On Disk",
    // "After Save"), also in the text's header lines after the file's name.
    struct Versions {
        QByteArray before;
        QByteArray after;
        QString beforeHeading;
        QString afterHeading;
        QString configPath;
        QString summary; // above the views, %1 the file's path: which versions these are
    };
    ChangesDialog(QWidget *parent, const Versions &versions);

    // Shown until closed, through the platform's dialog seam.
    static void showChanges(QWidget *parent, const Versions &versions);

    QTabWidget *views() const { return m_views; }
    QTreeWidget *keyTable() const { return m_keyTable; } // empty and hidden when nothing differs
    QLabel *noChanges() const { return m_noChanges; }
    QPlainTextEdit *textDiff() const { return m_textDiff; }

private:
    QTabWidget *m_views;
    QTreeWidget *m_keyTable;
    QLabel *m_noChanges;
    QPlainTextEdit *m_textDiff;
};
