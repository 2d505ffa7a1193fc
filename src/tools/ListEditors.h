#pragma once

#include <QObject>
#include <QString>

class ColorDialogControl;
class QAbstractItemView;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QWidget;
struct MainControls;

// The Add and Remove buttons of the six list editors.
class ListEditors : public QObject {
    Q_OBJECT
public:
    // Boxes open over window; the highlight levels take their colour from colorDialog.
    ListEditors(QWidget *window, const MainControls &controls, ColorDialogControl &colorDialog);

    // Puts the box's text, trimmed, at the top of the list and empties the box;
    // text made only of spaces adds nothing.
    static void AddTextToList(QListWidget *list, QLineEdit *input);

    void addLog();
    void addMainTemplate();
    void addMapTemplate();
    void addGameTemplate();
    void removeLog();
    void removeMainTemplate();
    void removeMapTemplate();
    void removeGameTemplate();

    void addHiliteLevel();
    void removeHiliteLevel();
    void addUserVar();
    void removeUserVar();

    // Moves the selected entry or row one place up (-1) or down (+1); the
    // selection goes with it. Ctrl+Up and Ctrl+Down on a list whose order the
    // engine reads.
    static void moveSelected(QAbstractItemView *list, int by);

private:
    static void removeSelectedEntry(QListWidget *list);
    static void removeSelectedRow(QTreeWidget *view);

    QWidget *m_window;
    const MainControls &m_controls;
    ColorDialogControl &m_colorDialog;
};
