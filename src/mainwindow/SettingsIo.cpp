#include "mainwindow/SettingsIo.h"

#include "config/ConfigSchema.h"
#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"
#include "mainwindow/SettingBindings.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"
#include "tools/SpaceTrim.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>

SettingsIo::SettingsIo(frmMain *window)
    : QObject(window), m_window(window), m_settings(settingbindings::bind(window->controls()))
{
    for (const schema::Key *key : schema::loadOrder())
        for (const std::unique_ptr<SettingCodec> &setting : m_settings)
            if (&setting->key() == key)
                m_loadOrder.push_back(setting.get());

    const MainControls &c = window->controls();
    connect(c.cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(c.mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(c.cmdDefaults, &QPushButton::clicked, this, [this] { cmdDefaults_Click(); });
    connect(c.mnuFileDefaults, &QAction::triggered, this, [this] { mnuFileDefaults_Click(); });
}

SettingsIo::~SettingsIo() = default;

void SettingsIo::LoadConfig()
{
    IniDocument document;
    m_window->store().loadDocument(document); // an unreadable file loads like an empty one

    LoadedValues file(document);
    for (const SettingCodec *setting : m_loadOrder)
        setting->load(file);
    addUserVarRows(document);
}

void SettingsIo::LoadUserVars()
{
    IniDocument document;
    if (m_window->store().loadDocument(document))
        addUserVarRows(document);
}

void SettingsIo::addUserVarRows(const IniDocument &document)
{
    const QByteArray section = schema::UserVarsSection.toLatin1();
    QList<QTreeWidgetItem *> rows;
    for (const QByteArray &name : document.keyNames(section))
        rows << new QTreeWidgetItem(
            QStringList{configtext::decode(name), configtext::decode(document.value(section, name))});
    m_window->controls().lvwUserVars->addTopLevelItems(rows);
}

void SettingsIo::copyBackgroundImage()
{
    // Every failure of this step passes silently; the save goes on.
    // An empty output path means the current folder, not the root; a trailing
    // separator is not doubled.
    const QString imagesDir = QDir::toNativeSeparators(
        QDir(m_window->controls().txtDestPath->text()).filePath(QStringLiteral("images")));
    QDir().mkpath(imagesDir);
    QLineEdit *imageBox = m_window->controls().txtBkgndImage;
    const QString image = spacetrim::trimmed(imageBox->text());
    if (image != imageBox->text())
        imageBox->setText(image);
    const qsizetype cut = image.lastIndexOf(QDir::separator());
    if (cut < 0)
        return;
    const QString target = imagesDir + QDir::separator() + image.mid(cut + 1);
    const QFileInfo source(image);
    if (!source.isFile())
        return;
    // The chosen image may already be the copy in the output folder: a copy onto
    // itself must not destroy it.
    const QFileInfo existing(target);
    if (existing.exists() && existing.canonicalFilePath() == source.canonicalFilePath())
        return;
    QFile in(image);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return;
    char buffer[64 * 1024];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return;
        }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return;
    }
    out.commit();
}

bool SettingsIo::SaveConfig(QString *error, bool *inPlace)
{
    // The clearing lets the window process events, so Save, Create Stats or
    // Print may start another save: only one rewrite runs at a time.
    if (m_saving) {
        if (error)
            *error = QStringLiteral("Another save is still running.");
        return false;
    }
    m_saving = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_saving};

    const ConfigStore &store = m_window->store();
    IniDocument document;
    if (!store.loadDocument(document, error))
        return false;
    ConfigStore::ClearConfigSections(document, [] { QCoreApplication::processEvents(); });

    copyBackgroundImage();

    SavedValues file(document);
    for (const std::unique_ptr<SettingCodec> &setting : m_settings)
        setting->save(file);

    const QTreeWidget *vars = m_window->controls().lvwUserVars;
    QList<QPair<QString, QString>> variables;
    for (int i = 0; i < vars->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = vars->topLevelItem(i);
        variables.append({row->text(0), row->text(1)});
    }
    document.setTexts(schema::UserVarsSection.toLatin1(), variables);
    return store.saveDocument(document, error, inPlace);
}

bool SettingsIo::cmdSave_Click()
{
    if (m_saving)
        return false; // the running save writes the controls as they are after its events
    QString reason;
    bool inPlace = false;
    if (!SaveConfig(&reason, &inPlace)) {
        platform::Platform::get().messageBox(
            m_window, programinfo::title(),
            QStringLiteral("The settings could not be saved to %1:\n\n%2")
                .arg(QDir::toNativeSeparators(m_window->store().ConfigFilePath()), reason),
            platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return false;
    }
    m_window->SetStatus(inPlace ? QStringLiteral("Configuration Saved (written in place: the folder does not allow "
                                                 "a safe replace).")
                                : QStringLiteral("Configuration Saved."));
    return true;
}

void SettingsIo::cmdDefaults_Click()
{
    const platform::MsgAnswer answer = platform::Platform::get().messageBox(
        m_window, QStringLiteral("Restore Defaults"),
        QStringLiteral("This will reset defaults for ALL settings.  Do you want to continue?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::Yes);
    if (answer != platform::MsgAnswer::Yes)
        return;
    RestoreDefaults();
    m_window->SetStatus(QStringLiteral("Defaults Restored."));
}

void SettingsIo::RestoreDefaults()
{
    for (const std::unique_ptr<SettingCodec> &setting : m_settings)
        setting->restore();
}
