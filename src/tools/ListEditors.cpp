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
    connectButton(c.cmdAddLog, &ListEditors::cmdAddLog_Click);
    connectButton(c.cmdAddMainTemplate, &ListEditors::cmdAddMainTemplate_Click);
    connectButton(c.cmdAddMapTemplate, &ListEditors::cmdAddMapTemplate_Click);
    connectButton(c.cmdAddGameTemplate, &ListEditors::cmdAddGameTemplate_Click);
    connectButton(c.cmdRemovelog, &ListEditors::cmdRemovelog_Click);
    connectButton(c.cmdRemoveMainTemplate, &ListEditors::cmdRemoveMainTemplate_Click);
    connectButton(c.cmdRemoveMapTemplate, &ListEditors::cmdRemoveMapTemplate_Click);
    connectButton(c.cmdRemoveGameTemplate, &ListEditors::cmdRemoveGameTemplate_Click);
    connectButton(c.Command4, &ListEditors::Command4_Click);
    connectButton(c.cmdRemoveHiLiteLevel, &ListEditors::cmdRemoveHiLiteLevel_Click);
    connectButton(c.cmdAddUserVar, &ListEditors::cmdAddUserVar_Click);
    connectButton(c.cmdRemoveUserVar, &ListEditors::cmdRemoveUserVar_Click);

    // The user variables are read by name, so their order is not offered for moving.
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             c.lstLogFiles, c.lstTemplates, c.lstMapTemplates, c.lstGameTemplates, c.lvwHiliteLevels}) {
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

void ListEditors::cmdAddLog_Click() { AddTextToList(m_controls.lstLogFiles, m_controls.txtLogFilePath); }

void ListEditors::cmdAddMainTemplate_Click() { AddTextToList(m_controls.lstTemplates, m_controls.txtTemplate); }

void ListEditors::cmdAddMapTemplate_Click() { AddTextToList(m_controls.lstMapTemplates, m_controls.txtMapTemplate); }

void ListEditors::cmdAddGameTemplate_Click() { AddTextToList(m_controls.lstGameTemplates, m_controls.txtGameTemplate); }

void ListEditors::removeSelectedEntry(QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    delete list->takeItem(list->row(selected.constFirst()));
    // The toolkit would move the selection to a neighbour; the handler selects nothing.
    list->clearSelection();
}

void ListEditors::cmdRemovelog_Click() { removeSelectedEntry(m_controls.lstLogFiles); }
void ListEditors::cmdRemoveMainTemplate_Click() { removeSelectedEntry(m_controls.lstTemplates); }
void ListEditors::cmdRemoveMapTemplate_Click() { removeSelectedEntry(m_controls.lstMapTemplates); }
void ListEditors::cmdRemoveGameTemplate_Click() { removeSelectedEntry(m_controls.lstGameTemplates); }

void ListEditors::removeSelectedRow(QTreeWidget *view)
{
    const QList<QTreeWidgetItem *> selected = view->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = view->indexOfTopLevelItem(selected.constFirst());
    if (row >= 0)
        delete view->takeTopLevelItem(row);
}

void ListEditors::cmdRemoveHiLiteLevel_Click() { removeSelectedRow(m_controls.lvwHiliteLevels); }
void ListEditors::cmdRemoveUserVar_Click() { removeSelectedRow(m_controls.lvwUserVars); }

void ListEditors::Command4_Click()
{
    // The dialog opens on whatever colour its last use left.
    ColorDialogControl &dialog = m_colorDialog;
    if (!dialog.show(m_window))
        return;
    QLineEdit *level = m_controls.txtMinHiliteLevel;
    if (level->text().isEmpty())
        return;
    QTreeWidget *view = m_controls.lvwHiliteLevels;
    auto *row = new QTreeWidgetItem;
    row->setText(0, level->text());
    row->setText(1, colorcodes::ColorToHtml(QString::number(dialog.color())));
    view->insertTopLevelItem(0, row);
    level->clear();
}

void ListEditors::cmdAddUserVar_Click()
{
    QLineEdit *variable = m_controls.txtVariable;
    QLineEdit *value = m_controls.txtValue;
    if (value->text().isEmpty())
        return;
    // A name the file cannot hold as a key would come back as another line.
    const QString problem = IniDocument::keyProblem(variable->text().toUtf8());
    if (!problem.isEmpty()) {
        platform::Platform::get().messageBox(m_window, QStringLiteral("User Variables"), problem,
                                             platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
        return;
    }
    QTreeWidget *view = m_controls.lvwUserVars;
    auto *row = new QTreeWidgetItem;
    row->setText(0, variable->text());
    row->setText(1, value->text());
    view->addTopLevelItem(row);
    variable->clear();
    value->clear();
}
