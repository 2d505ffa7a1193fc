/*
 * Carries the settings between the configuration file and the window's controls and keeps track of
 * whether the two still agree. A load fills the controls through the codecs in the schema's order,
 * adds the user variable rows and then takes a snapshot as the unedited state. A save writes the
 * controls into a document, asks when the file has changed on disk meanwhile, and on success takes
 * a new snapshot. In between, each reported change queues one comparison with the snapshot, which
 * sets the window's modified mark. The key lines kept from the last save belong to the rows in the
 * snapshot, so the two have to be renewed or dropped together.
 */
#include "mainwindow/SettingsIo.h"

#include "config/ConfigSchema.h"
#include "config/ConfigStore.h"
#include "config/IniDocument.h"
#include "config/ProgramPaths.h"
#include "controls/MainControls.h"
#include "controls/SpaceTrim.h"
#include "mainwindow/InterruptedSave.h"
#include "mainwindow/SettingBindings.h"
#include "mainwindow/SettingsSnapshot.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"
#include "platform/ReplacingCopy.h"
#include "tools/ChangesDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <new>

SettingsIo::SettingsIo(QWidget *window, const MainControls &controls, const ConfigStore &store)
    : QObject(window),
      m_window(window),
      m_controls(controls),
      m_store(store),
      m_settings(settingbindings::bind(controls))
{
    m_file = std::make_unique<ConfigFile>(store.ConfigFilePath());
    // Finds the codec by the address of its schema row, not by its id, since several numbered rows
    // can share one id. A row without a control ends the program at startup rather than being left
    // out of a load or save.
    const auto codecOf = [this](const schema::Key *key) -> const SettingCodec * {
        for (const std::unique_ptr<SettingCodec> &setting : m_settings)
            if (&setting->key() == key)
                return setting.get();
        qFatal("a setting without its control");
    };
    for (const schema::Key *key : schema::loadOrder())
        m_loadOrder.push_back(codecOf(key));
    // A step names a part as well, so a list can write its count in one place and its entries in
    // another.
    for (const schema::SaveStep &step : schema::saveOrder())
        m_saveOrder.emplace_back(codecOf(step.row), step.part);

    const MainControls &c = controls;
    connect(c.saveButton, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(c.saveEntry, &QAction::triggered, this, [this] { saveSettingsFromMenu(); });
    connect(c.restoreDefaultsButton, &QPushButton::clicked, this, [this] { askToRestoreDefaults(); });
    connect(c.restoreDefaultsEntry, &QAction::triggered, this, [this] { askToRestoreDefaultsFromMenu(); });

    // Only queues the check. It runs from the event loop, when m_snapshot, made at the end of this
    // constructor, exists.
    const auto changed = [this] { queueEditCheck(); };
    QList<const QAbstractItemModel *> lists;
    for (const std::unique_ptr<SettingCodec> &setting : m_settings) {
        setting->watch(this, changed);
        if (setting->rowModel())
            lists << setting->rowModel();
    }
    // The user variables have no codec, so their rows are watched, and added to the snapshot's
    // lists, by hand.
    settingcodecs::watchRows(c.userVarsView->model(), this, changed);
    lists << c.userVarsView->model();
    m_snapshot = new SettingsSnapshot(m_settings, lists, this);
}

SettingsIo::~SettingsIo() = default;

// Reads into a new ConfigFile, which replaces the held one only when the file is not too large;
// until then the earlier file and the controls stay as they were. False also tells that memory ran
// out while the controls were being filled.
bool SettingsIo::LoadConfig()
{
    auto file = std::make_unique<ConfigFile>(m_store.ConfigFilePath());
    const ConfigFile::Load loaded = file->load();
    // An unreadable file loads like an empty one.
    if (loaded.status == ConfigFile::Loaded::TooLarge)
        return false;
    m_file = std::move(file);
    try {
        showDocument(loaded.document);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool SettingsIo::reload()
{
    // The file opened again may be the one a save in place left cut off.
    if (!interruptedsave::settle(m_file->path(), m_window))
        return false;
    // Works on the ConfigFile already held. A file that is too large leaves the controls and the
    // snapshot alone.
    const ConfigFile::Load loaded = m_file->load();
    if (loaded.status == ConfigFile::Loaded::TooLarge)
        return false;
    showDocument(loaded.document);
    return true;
}

// The controls are filled first and the snapshot is taken after, so what was just loaded counts as
// unedited.
void SettingsIo::showDocument(const IniDocument &document) { settleLoaded(fillControls(document)); }

// Fills the controls without taking a snapshot; whether the result counts as unedited is the
// caller's choice. Returns the texts of the user variable rows for the snapshot.
QList<QStringList> SettingsIo::fillControls(const IniDocument &document)
{
    LoadedValues file(document);
    for (const SettingCodec *setting : m_loadOrder)
        setting->load(file);
    // Adding rows only appends, so the rows of the earlier document have to go first.
    m_controls.userVarsView->clear();
    return addUserVarRows(document);
}

// Shows other bytes without a new snapshot: whatever differs from the last load or save then
// counts as an unsaved edit, and the user can still save or drop it.
void SettingsIo::showVersion(const QByteArray &bytes)
{
    fillControls(IniDocument::fromBytes(bytes));
    m_window->setWindowModified(hasUnsavedEdits());
    emit reloaded();
}

QList<QStringList> SettingsIo::addUserVarRows(const IniDocument &document)
{
    const QList<QPair<QString, QString>> variables = document.keyTexts(schema::UserVarsSection.toLatin1());
    QList<QStringList> texts;
    texts.reserve(variables.size());
    QList<QTreeWidgetItem *> rows;
    rows.reserve(variables.size());
    for (const QPair<QString, QString> &variable : variables) {
        texts.append(QStringList{variable.first, variable.second});
        rows << new QTreeWidgetItem(texts.last());
    }
    // Added in one call, so the model reports one insertion instead of one for each variable. The
    // view owns the items from here on.
    m_controls.userVarsView->addTopLevelItems(rows);
    return texts;
}

// Where several rows share the id, this gives the first one bound. An id without a control ends
// the program, so callers need no test.
const SettingCodec &SettingsIo::setting(schema::Setting id) const
{
    for (const std::unique_ptr<SettingCodec> &setting : m_settings)
        if (setting->key().id == id)
            return *setting;
    qFatal("a setting without its control");
}

QWidget *SettingsIo::controlOf(schema::Setting id, int element) const
{
    QWidget *first = nullptr;
    for (const std::unique_ptr<SettingCodec> &setting : m_settings) {
        if (setting->key().id != id)
            continue;
        // Only numbered settings look at element. If no row has that number, the first control of
        // the id is the answer, and null comes back only when the id has no control at all.
        if (!setting->key().numberedStem.isEmpty() && setting->key().element == element)
            return setting->control();
        if (!first)
            first = setting->control();
    }
    return first;
}

void SettingsIo::copyBackgroundImage()
{
    // No failure of this step stops the save; the status bar tells it after "Configuration Saved.".
    // Relative paths start at the program directory, where the engine starts too;
    // an empty output path is that folder itself.
    const QString programDirectory = m_store.programDirectory();
    // A program directory that has vanished is not made again for the images: the
    // save would then write a new configuration file there and report success.
    if (!QFileInfo(programDirectory).isDir())
        return;
    // Both values through their settings: a box may show a long value shortened.
    const QString imagesDir = QDir::toNativeSeparators(
        QDir(programpaths::resolve(programDirectory, setting(schema::Setting::DestPath).text()))
            .filePath(QStringLiteral("images")));
    // A link there could lead the copy over a file of that name elsewhere.
    QString refused;
    const bool mayEnter = replacingcopy::mayFollowFolderLink(imagesDir, &refused);
    // Not tried when the link was refused, so no folder is made behind it. The folder is made even
    // when no image is set, since that is tested only further down.
    const bool madeFolder = mayEnter && QDir().mkpath(imagesDir);
    const SettingCodec &imageSetting = setting(schema::Setting::BgImage);
    const QString held = imageSetting.text();
    const QString image = spacetrim::trimmed(held);
    // The trimmed text goes back into the control before putSettings reads it, so the file gets
    // the same name that is copied here.
    if (image != held)
        imageSetting.setText(image);
    // A name without a folder part gives -1: nothing is copied, and trouble with the images folder
    // is not reported either.
    const qsizetype cut = image.lastIndexOf(QDir::separator());
    if (cut < 0)
        return;
    if (!mayEnter || !madeFolder) {
        m_imageNote = QStringLiteral("The background image was not copied: ")
                      + (mayEnter ? QStringLiteral("%1 could not be created.").arg(imagesDir) : refused);
        return;
    }
    // Only the file name is kept: on Windows "art\back.png" has its cut at 3, and mid(4) gives
    // "back.png". The source path below still uses the whole value.
    const QString target = imagesDir + QDir::separator() + image.mid(cut + 1);
    const QString sourcePath = programpaths::resolve(programDirectory, image);
    QString reason;
    if (!replacingcopy::copyFile(sourcePath, target, &reason))
        m_imageNote = QStringLiteral("The background image was not copied: ") + reason;
}

namespace {

// Holds the flag of a running save while it lives.
struct SavingFlag {
    explicit SavingFlag(bool &flag) : flag(flag) { flag = true; }
    // Runs on every way out of the block, also by an exception; a flag left set would make
    // saveSettings refuse each later save.
    ~SavingFlag() { flag = false; }
    SavingFlag(const SavingFlag &) = delete;
    SavingFlag &operator=(const SavingFlag &) = delete;
    bool &flag;
};

} // namespace

// Puts the controls' state into the document in the schema's save order, then the user variables.
// The lines made or used for these go to variables when it is given; the members stay as they are,
// so a preview can call this too.
void SettingsIo::putSettings(IniDocument &document, std::optional<IniDocument::KeyLines> *variables) const
{
    // Cleared first, because writing only adds or replaces keys: a list cut from five entries to
    // three would otherwise leave the last two in the file.
    ConfigStore::ClearConfigSections(document);

    SavedValues file(document);
    for (const auto &[setting, part] : m_saveOrder)
        setting->save(file, part);

    const QByteArray section = schema::UserVarsSection.toLatin1();
    // Rows as last saved give the lines last saved. Reading 100,000 rows out of
    // the list and making their lines again would cost more than the rest of the save.
    if (m_savedVariables && !m_snapshot->rowsDiffer(*m_controls.userVarsView->model())
        && document.addKeyLines(section, *m_savedVariables)) {
        // The reused lines are handed on as well, so that the save after this one can use them
        // again.
        if (variables)
            *variables = m_savedVariables;
        return;
    }
    // The top-level rows are the children of this hidden root.
    const QTreeWidgetItem *rows = m_controls.userVarsView->invisibleRootItem();
    const int count = rows->childCount();
    QList<QPair<QString, QString>> rowTexts;
    rowTexts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *row = rows->child(i);
        rowTexts.append({row->text(0), row->text(1)});
    }
    document.setTexts(section, rowTexts);
    // The section was cleared: its key lines are those just made.
    if (variables)
        *variables = document.keyLines(section);
}

void SettingsIo::fillDocument(IniDocument &document)
{
    // A note from an earlier save must not be told again with this one.
    m_imageNote.clear();
    // Comes before putSettings because it may trim the image's text in the control.
    copyBackgroundImage();
    putSettings(document, &m_filledVariables);
}

QByteArray SettingsIo::bytesToSave() const
{
    // Starts from the file as last loaded or saved, so what the settings do not cover is carried
    // over. Unlike fillDocument, this copies no image and keeps no lines, so it can serve to show
    // changes without saving.
    IniDocument document = IniDocument::fromBytes(m_file->knownBytes(), IniDocument::Indexing::AtFirstLookup);
    putSettings(document);
    return document.toBytes();
}

QByteArray SettingsIo::diskBytes() const { return m_file->bytesOnDisk(); }

bool SettingsIo::hasUnsavedEdits() const { return m_snapshot->differs(); }

// Lines and snapshot have to come from the same rows, as putSettings reuses the lines for as long
// as the rows match the snapshot. Without lines, the next save makes them from the rows.
void SettingsIo::settleSaved(std::optional<IniDocument::KeyLines> savedVariables)
{
    m_snapshot->take();
    m_savedVariables = std::move(savedVariables);
    m_window->setWindowModified(false);
}

void SettingsIo::settleLoaded(QList<QStringList> userVariableRows)
{
    // Uses the row texts made during the load, which spares reading them back out of the view.
    m_snapshot->take(m_controls.userVarsView->model(), std::move(userVariableRows));
    // The kept lines belong to the rows before the load. With the new snapshot in place the rows
    // would match it, and the next save would write the old variables.
    m_savedVariables.reset();
    m_window->setWindowModified(false);
}

void SettingsIo::queueEditCheck()
{
    // A load or a long edit changes many controls in one turn: one check after them.
    if (m_editCheckQueued)
        return;
    m_editCheckQueued = true;
    // The check compares with the snapshot instead of counting edits, so typing a value back to
    // what it was clears the modified mark again.
    QTimer::singleShot(0, this, [this] {
        m_editCheckQueued = false;
        m_window->setWindowModified(hasUnsavedEdits());
    });
}

SettingsIo::UnsavedEdits SettingsIo::askAboutUnsavedEdits() const
{
    const QString text = QStringLiteral("The settings in this window have not been saved to %1.\n\n"
                                        "Do you want to save your changes?")
                             .arg(QDir::toNativeSeparators(m_store.ConfigFilePath()));
    const QStringList choices{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel"),
                              QStringLiteral("Show Changes...")};
    // Positions in choices, like the cases of the switch below; a change to the list's order has
    // to be made in all three places.
    const int cancel = 2, showChanges = 3;
    int choice;
    // Looking at the changes is no answer: the question comes back after the dialog, which builds
    // its two sides afresh each time.
    while ((choice = platform::Platform::get().choiceBox(m_window, QStringLiteral("Unsaved Changes"), text,
                                                         platform::MsgIcon::Exclamation, choices, 0, cancel))
           == showChanges)
        ChangesDialog::showChanges(m_window,
                                   {diskBytes(), bytesToSave(), QStringLiteral("On Disk"), QStringLiteral("After Save"),
                                    m_store.ConfigFilePath(), QStringLiteral("What Save would write to %1.")});
    switch (choice) {
    case 0:
        return UnsavedEdits::Save;
    case 1:
        return UnsavedEdits::Discard;
    default:
        return UnsavedEdits::Cancel;
    }
}

// True means the caller may go on: nothing was edited, the edits were saved, or the user gave them
// up. A cancelled or failed save gives false. Discarding does not reset the controls; that is left
// to what the caller does next.
bool SettingsIo::settleUnsavedEdits()
{
    // Called before the comparison, so that whatever it changes in the controls is counted.
    if (m_takeOpenEdits)
        m_takeOpenEdits();
    if (!hasUnsavedEdits())
        return true;
    switch (askAboutUnsavedEdits()) {
    case UnsavedEdits::Save:
        return saveSettings();
    case UnsavedEdits::Discard:
        return true;
    case UnsavedEdits::Cancel:
        break;
    }
    return false;
}

// Shows the bytes last loaded or saved beside those the save has just found on disk. The window's
// own edits are in neither, so the dialog tells only what came from outside.
SettingsIo::ChangedFile SettingsIo::askAboutChangedFile(const QByteArray &onDisk) const
{
    const QString text = QStringLiteral("%1 has changed on disk since this window loaded or last saved it.\n\n"
                                        "Save Anyway writes the settings of this window over those changes.\n"
                                        "Reload loads the file into this window; the edits made in this window "
                                        "since then are dropped.\n"
                                        "Cancel writes nothing.")
                             .arg(QDir::toNativeSeparators(m_store.ConfigFilePath()));
    const QStringList choices{QStringLiteral("Save Anyway"), QStringLiteral("Reload"), QStringLiteral("Cancel"),
                              QStringLiteral("Show Changes...")};
    const int cancel = 2, showChanges = 3;
    int choice;
    while ((choice = platform::Platform::get().choiceBox(m_window, programinfo::title(), text,
                                                         platform::MsgIcon::Exclamation, choices, cancel, cancel))
           == showChanges)
        ChangesDialog::showChanges(m_window, {m_file->knownBytes(), onDisk, QStringLiteral("Loaded or Saved"),
                                              QStringLiteral("On Disk"), m_store.ConfigFilePath(),
                                              QStringLiteral("What another program changed in %1 since this "
                                                             "window last loaded or saved it.")});
    switch (choice) {
    case 0:
        return ChangedFile::SaveAnyway;
    case 1:
        return ChangedFile::Reload;
    default:
        return ChangedFile::Cancel;
    }
}

bool SettingsIo::saveSettings()
{
    if (m_saving)
        return false; // a save waiting on its question lets the window run; it saves the controls as they are then
    if (m_takeOpenEdits)
        m_takeOpenEdits();
    ConfigFile::Saving saving;
    // Set from inside the question and acted on once the save has returned, because reload() works
    // on the same m_file that is still busy there.
    bool reloadAfter = false;
    {
        const SavingFlag flag(m_saving);
        // The file is read, compared and replaced with no event in between;
        // only the question lets the window run, and it is asked again when
        // another program wrote the file meanwhile.
        saving = m_file->save([this](IniDocument &document) { fillDocument(document); },
                              [this, &reloadAfter](const QByteArray &onDisk) {
                                  // The answer to the save: true writes over the changed file,
                                  // false leaves it alone.
                                  switch (askAboutChangedFile(onDisk)) {
                                  case ChangedFile::SaveAnyway:
                                      return true;
                                  case ChangedFile::Reload:
                                      // The reload drops this window's edits: the admin may still keep them.
                                      if (hasUnsavedEdits()) {
                                          // Save here writes over the file after all, Cancel
                                          // neither writes nor reloads, and Discard goes on to the
                                          // reload.
                                          const UnsavedEdits edits = askAboutUnsavedEdits();
                                          if (edits == UnsavedEdits::Save)
                                              return true;
                                          if (edits == UnsavedEdits::Cancel)
                                              return false;
                                      }
                                      reloadAfter = true;
                                      return false;
                                  case ChangedFile::Cancel:
                                      break;
                                  }
                                  return false;
                              });
    }
    // Goes to the log only: a previous version that could not be kept does not decide whether the
    // save succeeded.
    if (!saving.unkeptReason.isEmpty())
        qWarning("The previous version of %s was not kept: %s", qPrintable(m_file->path()),
                 qPrintable(saving.unkeptReason));
    // The file on disk was left as another program wrote it. Both a cancel and a reload end here,
    // and both return false, since the window's settings were not written.
    if (saving.outcome == ConfigFile::Outcome::Changed) {
        if (reloadAfter && reload()) {
            emit reloaded();
            emit statusText(QStringLiteral("Configuration Reloaded."));
        }
        return false;
    }
    if (!saving.saved()) {
        // The edits stay in the controls and the snapshot is not renewed, so the window still
        // counts as modified and the save can be tried again.
        platform::Platform::get().messageBox(m_window, programinfo::title(),
                                             QStringLiteral("The settings could not be saved to %1:\n\n%2")
                                                 .arg(QDir::toNativeSeparators(m_file->path()), saving.reason),
                                             platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return false;
    }
    // Only a successful save passes on the lines made while filling the document. The exchange
    // leaves the member empty, so they are not taken for those of a later save.
    settleSaved(std::exchange(m_filledVariables, std::nullopt));
    QString saved;
    // The change of encoding goes first: a save that was also written in place tells only of the
    // encoding.
    if (!saving.utf8Cause.isEmpty())
        saved = QStringLiteral("Configuration Saved (now in UTF-8: %1 cannot be written in the Windows code page).")
                    .arg(saving.utf8Cause);
    else
        saved = saving.outcome == ConfigFile::Outcome::SavedInPlace
                    ? QStringLiteral("Configuration Saved (written in place: the folder does not allow "
                                     "a safe replace).")
                    : QStringLiteral("Configuration Saved.");
    if (!m_imageNote.isEmpty())
        saved += QLatin1Char(' ') + m_imageNote;
    emit statusText(saved);
    return true;
}

void SettingsIo::askToRestoreDefaults()
{
    const platform::MsgAnswer answer = platform::Platform::get().messageBox(
        m_window, QStringLiteral("Restore Defaults"),
        QStringLiteral("This will reset defaults for ALL settings.  Do you want to continue?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::Yes);
    if (answer != platform::MsgAnswer::Yes)
        return;
    RestoreDefaults();
    emit statusText(QStringLiteral("Defaults Restored."));
}

// Changes the controls alone; the file keeps its values until a save, and the queued check marks
// the window where they now differ. User variables have no codec and so keep their rows.
void SettingsIo::RestoreDefaults()
{
    for (const std::unique_ptr<SettingCodec> &setting : m_settings)
        setting->restore();
}
