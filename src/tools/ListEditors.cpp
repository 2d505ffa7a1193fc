#include "tools/ListEditors.h"

#include "config/ColorCodes.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "tools/ColorPickers.h"
#include "tools/SpaceTrim.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

ListEditors::ListEditors(frmMain *window) : QObject(window), m_window(window)
{
    auto connectButton = [this](const char *name, void (ListEditors::*handler)()) {
        connect(m_window->ctl<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                handler);
    };
    connectButton("cmdAddLog", &ListEditors::cmdAddLog_Click);
    connectButton("cmdAddMainTemplate", &ListEditors::cmdAddMainTemplate_Click);
    connectButton("cmdAddMapTemplate", &ListEditors::cmdAddMapTemplate_Click);
    connectButton("cmdAddGameTemplate", &ListEditors::cmdAddGameTemplate_Click);
    connectButton("cmdRemovelog", &ListEditors::cmdRemovelog_Click);
    connectButton("cmdRemoveMainTemplate", &ListEditors::cmdRemoveMainTemplate_Click);
    connectButton("cmdRemoveMapTemplate", &ListEditors::cmdRemoveMapTemplate_Click);
    connectButton("cmdRemoveGameTemplate", &ListEditors::cmdRemoveGameTemplate_Click);
    connectButton("Command4", &ListEditors::Command4_Click);
    connectButton("cmdRemoveHiLiteLevel", &ListEditors::cmdRemoveHiLiteLevel_Click);
    connectButton("cmdAddUserVar", &ListEditors::cmdAddUserVar_Click);
    connectButton("cmdRemoveUserVar", &ListEditors::cmdRemoveUserVar_Click);
}

void ListEditors::AddTextToList(QListWidget *list, QLineEdit *input)
{
    const QString text = spacetrim::trimmed(input->text());
    if (text.isEmpty())
        return;
    list->insertItem(0, text);
    input->clear();
}

QString ListEditors::userVariableNameProblem(const QString &name)
{
    // The file keeps no quoting: a key line is read back by its first "=", and a
    // line that begins with "[", ";" or "//" is a section header or a comment.
    if (name.contains(QLatin1Char('=')))
        return QStringLiteral("A variable name cannot hold \"=\": the file would read it back "
                              "as a different name and value.");
    const QString trimmed = name.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')))
        return QStringLiteral("A variable name cannot begin with \"[\": the file would read it "
                              "back as a section header.");
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1String("//")))
        return QStringLiteral("A variable name cannot begin with \";\" or \"//\": the file would "
                              "read it back as a comment.");
    return {};
}

void ListEditors::addTo(const char *list, const char *input)
{
    AddTextToList(m_window->ctl<QListWidget>(QString::fromLatin1(list)),
                  m_window->ctl<QLineEdit>(QString::fromLatin1(input)));
}

void ListEditors::cmdAddLog_Click() { addTo("lstLogFiles", "txtLogFilePath"); }
void ListEditors::cmdAddMainTemplate_Click() { addTo("lstTemplates", "txtTemplate"); }
void ListEditors::cmdAddMapTemplate_Click() { addTo("lstMapTemplates", "txtMapTemplate"); }
void ListEditors::cmdAddGameTemplate_Click() { addTo("lstGameTemplates", "txtGameTemplate"); }

void ListEditors::removeSelectedEntry(const char *listName)
{
    QListWidget *list = m_window->ctl<QListWidget>(QString::fromLatin1(listName));
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    delete list->takeItem(list->row(selected.constFirst()));
    // The toolkit would move the selection to a neighbour; the handler selects nothing.
    list->clearSelection();
}

void ListEditors::cmdRemovelog_Click() { removeSelectedEntry("lstLogFiles"); }
void ListEditors::cmdRemoveMainTemplate_Click() { removeSelectedEntry("lstTemplates"); }
void ListEditors::cmdRemoveMapTemplate_Click() { removeSelectedEntry("lstMapTemplates"); }
void ListEditors::cmdRemoveGameTemplate_Click() { removeSelectedEntry("lstGameTemplates"); }

void ListEditors::removeSelectedRow(const char *listViewName)
{
    QTreeWidget *view = m_window->ctl<QTreeWidget>(QString::fromLatin1(listViewName));
    const QList<QTreeWidgetItem *> selected = view->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = view->indexOfTopLevelItem(selected.constFirst());
    if (row >= 0)
        delete view->takeTopLevelItem(row);
}

void ListEditors::cmdRemoveHiLiteLevel_Click() { removeSelectedRow("lvwHiliteLevels"); }
void ListEditors::cmdRemoveUserVar_Click() { removeSelectedRow("lvwUserVars"); }

void ListEditors::Command4_Click()
{
    // The dialog opens on whatever colour its last use left.
    ColorDialogControl &dialog = m_window->colorPickers()->CColorDialog();
    if (!dialog.show(m_window))
        return;
    QLineEdit *level = m_window->ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"));
    if (level->text().isEmpty())
        return;
    QTreeWidget *view = m_window->ctl<QTreeWidget>(QStringLiteral("lvwHiliteLevels"));
    auto *row = new QTreeWidgetItem;
    row->setText(0, level->text());
    row->setText(1, colorcodes::ColorToHtml(QString::number(dialog.color())));
    view->insertTopLevelItem(0, row);
    level->clear();
}

void ListEditors::cmdAddUserVar_Click()
{
    QLineEdit *variable = m_window->ctl<QLineEdit>(QStringLiteral("txtVariable"));
    QLineEdit *value = m_window->ctl<QLineEdit>(QStringLiteral("txtValue"));
    if (value->text().isEmpty())
        return;
    const QString problem = userVariableNameProblem(variable->text());
    if (!problem.isEmpty()) {
        platform::Platform::get().messageBox(m_window, QStringLiteral("User Variables"), problem,
                                             platform::MsgIcon::Exclamation,
                                             platform::MsgButtons::Ok);
        return;
    }
    QTreeWidget *view = m_window->ctl<QTreeWidget>(QStringLiteral("lvwUserVars"));
    auto *row = new QTreeWidgetItem;
    row->setText(0, variable->text());
    row->setText(1, value->text());
    view->addTopLevelItem(row);
    variable->clear();
    value->clear();
}
