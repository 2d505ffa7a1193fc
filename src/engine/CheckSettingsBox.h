#pragma once

#include "config/SettingsCheck.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;

// The problems a settings check found, one row each. A row's button, or a
// double-click on it, closes the box to show the setting's control.
class CheckSettingsBox : public QDialog {
    Q_OBJECT
public:
    // Review lists the problems with Close; BeforeRun asks whether to run the
    // engine anyway, Cancel being the default.
    enum class Purpose { Review, BeforeRun };
    // The result of a box closed to show a setting; Accepted is Run Anyway.
    static constexpr int ShowSetting = 2;

    CheckSettingsBox(QWidget *parent, const QList<settingscheck::Problem> &problems, Purpose purpose);

    // The problem whose setting the user chose to see; -1 before that.
    int chosenProblem() const { return m_chosen; }

    QTreeWidget *problemList() const { return m_problemList; }
    // The row's button; nullptr for a problem no control fixes.
    QPushButton *showButton(int row) const { return m_showButtons.value(row); }
    QPushButton *runAnywayButton() const { return m_runAnyway; }
    // Cancel before a run, Close otherwise.
    QPushButton *closeButton() const { return m_close; }

private:
    void showSetting(int row);

    QList<settingscheck::Problem> m_problems;
    QTreeWidget *m_problemList = nullptr;
    QList<QPushButton *> m_showButtons;
    QPushButton *m_runAnyway = nullptr;
    QPushButton *m_close = nullptr;
    int m_chosen = -1;
};
