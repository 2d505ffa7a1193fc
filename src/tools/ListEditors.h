#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ColorDialogControl;
class QAbstractItemView;
class QLineEdit;
class QListWidget;
class QMenu;
class QModelIndex;
class QTreeWidget;
class QUndoCommand;
class QUndoStack;
class QWidget;
struct MainControls;

// The six list editors: Add and Remove, rows edited in place, moved, and undone.
class ListEditors : public QObject {
    Q_OBJECT
public:
    // Boxes open over window; the highlight levels take their colour from
    // colorDialog, a log row's "..." button its file from chooseLogFile.
    ListEditors(QWidget *window, const MainControls &controls, ColorDialogControl &colorDialog,
                std::function<std::optional<QString>()> chooseLogFile);
    ~ListEditors() override;

    // Puts the box's text, trimmed, into the list and empties the box: after the
    // selected entry, or at the top without one; text made only of spaces adds nothing.
    void AddTextToList(QListWidget *list, QLineEdit *input);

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
    void moveSelected(QAbstractItemView *list, int by);
    // The list's own history of changes (Ctrl+Z, Ctrl+Shift+Z on the list). It
    // is forgotten whenever the rows change otherwise: a load, a reset.
    void undoInList(QAbstractItemView *list);
    void redoInList(QAbstractItemView *list);

    // Any row still open for editing takes its typed text, under its list's rules.
    void takeOpenEdits();

    // The context menu of a list gains Undo, and Move Up and Move Down where the
    // order is the engine's; other controls' menus are left as they are.
    void addListEntries(QMenu *menu, QWidget *control);

private:
    struct EditedList {
        QAbstractItemView *view;
        QUndoStack *history;
        bool ordered; // the engine reads the rows in their order
    };
    void editInPlace(QAbstractItemView *view, bool ordered);
    EditedList *listOf(const QWidget *control);
    // One change of the list's rows, done now and kept for undo.
    void apply(QAbstractItemView *list, std::unique_ptr<QUndoCommand> change);
    // After the selected row; without a selection, at row otherwise.
    void addRow(QAbstractItemView *list, const QStringList &texts, int otherwise);
    void removeSelected(QAbstractItemView *list);
    // A typed text for a row under the rules of its list's Add; false when refused.
    bool commitEdit(QAbstractItemView *list, const QModelIndex &index, const QString &typed);
    void chooseLevelColor(const QModelIndex &index);
    // A variable name the file cannot hold as a key: says why in a box.
    bool refusesName(const QString &name) const;

    QWidget *m_window;
    const MainControls &m_controls;
    ColorDialogControl &m_colorDialog;
    std::vector<EditedList> m_lists;
    // A change of ours is being done or undone: the lists' histories stay.
    bool m_applying = false;
};
