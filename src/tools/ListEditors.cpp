#include "tools/ListEditors.h"

#include "config/ColorCodes.h"
#include "config/IniDocument.h"
#include "controls/MainControls.h"
#include "controls/SpaceTrim.h"
#include "platform/Platform.h"
#include "tools/ColorDialogControl.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

ListEditors::ListEditors(QWidget *window, const MainControls &controls, ColorDialogControl &colorDialog)
    : QObject(window), m_window(window), m_controls(controls), m_colorDialog(colorDialog)
{
    const MainControls &c = controls;
    const auto connectButton = [this](QPushButton *button, void (ListEditors::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    connectButton(c.addLogButton, &ListEditors::addLog);
    connectButton(c.addMainTemplateButton, &ListEditors::addMainTemplate);
    connectButton(c.addMapTemplateButton, &ListEditors::addMapTemplate);
    connectButton(c.addGameTemplateButton, &ListEditors::addGameTemplate);
    connectButton(c.removeLogButton, &ListEditors::removeLog);
    connectButton(c.removeMainTemplateButton, &ListEditors::removeMainTemplate);
    connectButton(c.removeMapTemplateButton, &ListEditors::removeMapTemplate);
    connectButton(c.removeGameTemplateButton, &ListEditors::removeGameTemplate);
    connectButton(c.addHiliteLevelButton, &ListEditors::addHiliteLevel);
    connectButton(c.removeHiliteLevelButton, &ListEditors::removeHiliteLevel);
    connectButton(c.addUserVarButton, &ListEditors::addUserVar);
    connectButton(c.removeUserVarButton, &ListEditors::removeUserVar);

    // The user variables are read by name, so their order is not offered for moving.
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             c.logFilesList, c.mainTemplatesList, c.mapTemplatesList, c.gameTemplatesList, c.hiliteLevelsView}) {
        for (const int by : {-1, +1}) {
            auto *move = new QShortcut(QKeySequence(Qt::CTRL | (by < 0 ? Qt::Key_Up : Qt::Key_Down)), list, nullptr,
                                       nullptr, Qt::WidgetShortcut);
            connect(move, &QShortcut::activated, this, [list, by] { moveSelected(list, by); });
        }
    }
}

void ListEditors::moveSelected(QAbstractItemView *list, int by)
{
    if (auto *entries = qobject_cast<QListWidget *>(list)) {
        const QList<QListWidgetItem *> selected = entries->selectedItems();
        if (selected.isEmpty())
            return;
        const int row = entries->row(selected.constFirst());
        if (row + by < 0 || row + by >= entries->count())
            return;
        entries->insertItem(row + by, entries->takeItem(row));
        entries->setCurrentRow(row + by, QItemSelectionModel::ClearAndSelect);
        return;
    }
    auto *rows = qobject_cast<QTreeWidget *>(list);
    const QList<QTreeWidgetItem *> selected = rows ? rows->selectedItems() : QList<QTreeWidgetItem *>();
    if (selected.isEmpty())
        return;
    const int row = rows->indexOfTopLevelItem(selected.constFirst());
    if (row < 0 || row + by < 0 || row + by >= rows->topLevelItemCount())
        return;
    QTreeWidgetItem *item = rows->takeTopLevelItem(row);
    rows->insertTopLevelItem(row + by, item);
    rows->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListEditors::AddTextToList(QListWidget *list, QLineEdit *input)
{
    const QString text = spacetrim::trimmed(input->text());
    if (text.isEmpty())
        return;
    list->insertItem(0, text);
    input->clear();
}

void ListEditors::addLog() { AddTextToList(m_controls.logFilesList, m_controls.logFileBox); }

void ListEditors::addMainTemplate() { AddTextToList(m_controls.mainTemplatesList, m_controls.mainTemplateBox); }

void ListEditors::addMapTemplate() { AddTextToList(m_controls.mapTemplatesList, m_controls.mapTemplateBox); }

void ListEditors::addGameTemplate() { AddTextToList(m_controls.gameTemplatesList, m_controls.gameTemplateBox); }

void ListEditors::removeSelectedEntry(QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    delete list->takeItem(list->row(selected.constFirst()));
    // The toolkit would move the selection to a neighbour; the handler selects nothing.
    list->clearSelection();
}

void ListEditors::removeLog() { removeSelectedEntry(m_controls.logFilesList); }
void ListEditors::removeMainTemplate() { removeSelectedEntry(m_controls.mainTemplatesList); }
void ListEditors::removeMapTemplate() { removeSelectedEntry(m_controls.mapTemplatesList); }
void ListEditors::removeGameTemplate() { removeSelectedEntry(m_controls.gameTemplatesList); }

void ListEditors::removeSelectedRow(QTreeWidget *view)
{
    const QList<QTreeWidgetItem *> selected = view->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = view->indexOfTopLevelItem(selected.constFirst());
    if (row >= 0)
        delete view->takeTopLevelItem(row);
}

void ListEditors::removeHiliteLevel() { removeSelectedRow(m_controls.hiliteLevelsView); }
void ListEditors::removeUserVar() { removeSelectedRow(m_controls.userVarsView); }

void ListEditors::addHiliteLevel()
{
    // The dialog opens on whatever colour its last use left.
    ColorDialogControl &dialog = m_colorDialog;
    if (!dialog.show(m_window))
        return;
    QLineEdit *level = m_controls.hiliteLevelBox;
    if (level->text().isEmpty())
        return;
    QTreeWidget *view = m_controls.hiliteLevelsView;
    auto *row = new QTreeWidgetItem;
    row->setText(0, level->text());
    row->setText(1, colorcodes::ColorToHtml(QString::number(dialog.color())));
    view->insertTopLevelItem(0, row);
    level->clear();
}

void ListEditors::addUserVar()
{
    QLineEdit *variable = m_controls.variableNameBox;
    QLineEdit *value = m_controls.variableValueBox;
    if (value->text().isEmpty())
        return;
    // A name the file cannot hold as a key would come back as another line.
    const QString problem = IniDocument::keyProblem(variable->text().toUtf8());
    if (!problem.isEmpty()) {
        platform::Platform::get().messageBox(m_window, QStringLiteral("User Variables"), problem,
                                             platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
        return;
    }
    QTreeWidget *view = m_controls.userVarsView;
    auto *row = new QTreeWidgetItem;
    row->setText(0, variable->text());
    row->setText(1, value->text());
    view->addTopLevelItem(row);
    variable->clear();
    value->clear();
}
