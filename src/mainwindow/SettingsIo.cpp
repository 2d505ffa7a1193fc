#include "mainwindow/SettingsIo.h"

#include "config/ColorCodes.h"
#include "config/ConfigSchema.h"
#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"
#include "mainwindow/ColorButton.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"
#include "platform/ProgramPaths.h"
#include "tools/SpaceTrim.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>


#include <map>

using schema::Form;

namespace {

constexpr int MaxCount = 32767; // counts are 16-bit whole numbers

// A whole number as the file holds it; false for an empty or non-numeric text.
bool wholeNumber(const QString &text, qint64 *number)
{
    bool ok = false;
    *number = text.trimmed().toLongLong(&ok);
    return ok;
}

// The number a switch, mask or count holds, or its default when it holds none.
qint64 numberOrDefault(const QString &text, const schema::Key &key)
{
    qint64 number = 0;
    if (wholeNumber(text, &number))
        return number;
    wholeNumber(key.defaults.value(0), &number);
    return number;
}

int colorFromText(const QString &converted, const QString &fallbackHtml)
{
    int number = 0;
    if (colorcodes::colorNumberFromText(converted, &number))
        return number;
    colorcodes::colorNumberFromText(colorcodes::HtmlToColor(fallbackHtml), &number);
    return number;
}

QString switchText(const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

SettingsIo::SettingsIo(frmMain *window) : QObject(window), m_window(window)
{
    connect(window->ctl<QPushButton>(QStringLiteral("cmdSave")), &QPushButton::clicked, this,
            [this] { cmdSave_Click(); });
    connect(window->ctl<QAction>(QStringLiteral("mnuFileSave")), &QAction::triggered, this,
            [this] { mnuFileSave_Click(); });
    connect(window->ctl<QPushButton>(QStringLiteral("cmdDefaults")), &QPushButton::clicked, this,
            [this] { cmdDefaults_Click(); });
    connect(window->ctl<QAction>(QStringLiteral("mnuFileDefaults")), &QAction::triggered, this,
            [this] { mnuFileDefaults_Click(); });
}

void SettingsIo::LoadConfig()
{
    IniDocument document;
    m_window->store().loadDocument(document); // an unreadable file loads like an empty one

    const auto read = [&document](const QString &section, const QString &key) {
        return configtext::decode(document.value(section.toLatin1(), configtext::encode(key)));
    };
    std::map<QString, int> counts;
    QList<QPair<const schema::Key *, qint64>> masks;

    for (const schema::Key *key : schema::loadOrder()) {
        const QString &control = key->controls.value(0);
        switch (key->form) {
        case Form::Switch:
            m_window->ctl<QCheckBox>(control)->setChecked(numberOrDefault(read(key->readSection, key->key), *key) == 1);
            break;
        case Form::SwitchInverse:
            m_window->ctl<QCheckBox>(control)->setChecked(numberOrDefault(read(key->readSection, key->key), *key) != 0);
            break;
        case Form::Number:
        case Form::Text:
        case Form::Image:
        case Form::Extension:
            m_window->ctl<QLineEdit>(control)->setText(read(key->readSection, key->key));
            break;
        case Form::Path:
            m_window->ctl<QLineEdit>(control)->setText(schema::nativePath(read(key->readSection, key->key)));
            break;
        case Form::Color:
            m_window->ctl<ColorButton>(control)->setColorNumber(
                colorFromText(colorcodes::NamedColorToColor(read(key->readSection, key->key)), key->defaults.value(0)));
            break;
        case Form::HexColor:
            m_window->ctl<ColorButton>(control)->setColorNumber(
                colorFromText(colorcodes::HtmlToColor(read(key->readSection, key->key)), key->defaults.value(0)));
            break;
        case Form::LogMask:
            // All four masks are read before any box is set.
            masks.append({key, numberOrDefault(read(key->readSection, key->key), *key)});
            if (masks.size() == 4) {
                for (const char *name : {"use_logparser_log", "use_main_log", "use_templateparser_log",
                                         "use_customrank_log"}) {
                    for (const auto &[maskKey, value] : masks) {
                        if (maskKey->key != QLatin1String(name))
                            continue;
                        qint64 rest = value;
                        for (int bit = 3; bit >= 0; --bit) {
                            const qint64 weight = qint64(1) << bit;
                            const bool on = rest >= weight;
                            if (on)
                                rest -= weight;
                            m_window->ctl<QCheckBox>(maskKey->controls.value(bit))->setChecked(on);
                        }
                    }
                }
            }
            break;
        case Form::Count: {
            qint64 count = 0;
            if (!wholeNumber(read(key->readSection, key->key), &count) || count > MaxCount || count < -MaxCount - 1)
                wholeNumber(key->defaults.value(0), &count);
            counts[key->key] = int(count);
            break;
        }
        case Form::ListEntry: {
            const int count = counts[key->countKey];
            if (key->pairedStem.isEmpty() || key->pairedConstant) {
                QStringList entries;
                for (int i = 0; i < count; ++i)
                    entries << read(key->readSection, key->key + QString::number(i));
                m_window->ctl<QListWidget>(control)->addItems(entries);
            } else {
                QList<QTreeWidgetItem *> rows;
                for (int i = 0; i < count; ++i) {
                    auto *row = new QTreeWidgetItem;
                    row->setText(0, read(key->readSection, key->key + QString::number(i)));
                    row->setText(1, read(key->readSection, key->pairedStem + QString::number(i)));
                    rows << row;
                }
                m_window->ctl<QTreeWidget>(control)->addTopLevelItems(rows);
            }
            break;
        }
        }
    }
    loadUserVars(document);
}

void SettingsIo::LoadUserVars()
{
    IniDocument document;
    if (m_window->store().loadDocument(document))
        loadUserVars(document);
}

void SettingsIo::loadUserVars(const IniDocument &document)
{
    const QByteArray header = schema::UserVarsHeader.toLatin1();
    const QByteArray section = schema::UserVarsSection.toLatin1();
    QList<QTreeWidgetItem *> rows;
    bool inSection = false;
    document.forEachLine([&](QByteArrayView line) {
        const QByteArrayView trimmed = configtext::trimmedBlanks(line);
        const bool isHeader = trimmed.size() == header.size() && trimmed.toByteArray().toUpper() == header;
        if (isHeader)
            inSection = true;
        else if (trimmed.startsWith('['))
            inSection = false;
        if (!inSection || isHeader || trimmed.startsWith("//") || trimmed.startsWith(';'))
            return;
        const qsizetype eq = trimmed.indexOf('=');
        if (eq < 0)
            return;
        const QByteArrayView name = configtext::trimmedBlanks(trimmed.first(eq));
        rows << new QTreeWidgetItem(QStringList{configtext::decode(name.toByteArray()),
                                                configtext::decode(document.value(section, name))});
    });
    m_window->ctl<QTreeWidget>(QStringLiteral("lvwUserVars"))->addTopLevelItems(rows);
}

void SettingsIo::copyBackgroundImage()
{
    // Every failure of this step passes silently; the save goes on.
    // Relative paths start at the program directory, where the engine starts too;
    // an empty output path is that folder itself.
    const QString programDirectory = m_window->programDirectory();
    // A program directory that has vanished is not made again for the images: the
    // save would then write a new configuration file there and report success.
    if (!QFileInfo(programDirectory).isDir())
        return;
    const QString imagesDir = QDir::toNativeSeparators(QDir(programpaths::resolve(
        programDirectory, m_window->ctl<QLineEdit>(QStringLiteral("txtDestPath"))->text())).filePath(QStringLiteral("images")));
    QDir().mkpath(imagesDir);
    QLineEdit *imageBox = m_window->ctl<QLineEdit>(QStringLiteral("txtBkgndImage"));
    const QString image = spacetrim::trimmed(imageBox->text());
    if (image != imageBox->text())
        imageBox->setText(image);
    const qsizetype cut = image.lastIndexOf(QDir::separator());
    if (cut < 0)
        return;
    const QString target = imagesDir + QDir::separator() + image.mid(cut + 1);
    const QString sourcePath = programpaths::resolve(programDirectory, image);
    const QFileInfo source(sourcePath);
    if (!source.isFile())
        return;
    // The chosen image may already be the copy in the output folder: a copy onto
    // itself must not destroy it.
    const QFileInfo existing(target);
    if (existing.exists() && existing.canonicalFilePath() == source.canonicalFilePath())
        return;
    QFile in(sourcePath);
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

bool SettingsIo::SaveConfig(QString *error)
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

    // Thousands of keys go through here: the section's bytes and the numbered
    // key's text are made once and reused, not per key.
    QString lastSection;
    QByteArray sectionBytes;
    const auto write = [&](const QString &section, QStringView key, QStringView value) {
        if (section != lastSection) {
            lastSection = section;
            sectionBytes = section.toLatin1();
        }
        document.setText(sectionBytes, key, value);
    };
    QString numberedKey;
    const auto numbered = [&numberedKey](const QString &stem, int index) -> QStringView {
        char digits[12];
        char *end = digits + sizeof digits, *p = end;
        do
            *--p = char('0' + index % 10);
        while ((index /= 10) > 0);
        numberedKey.resize(0);
        numberedKey.append(stem).append(QLatin1String(p, end - p));
        return numberedKey;
    };
    for (const schema::Key &key : schema::keys()) {
        const QString &control = key.controls.value(0);
        switch (key.form) {
        case Form::Switch:
        case Form::SwitchInverse:
            write(key.section, key.key, switchText(m_window->ctl<QCheckBox>(control)));
            break;
        case Form::Number:
        case Form::Text:
        case Form::Path:
            write(key.section, key.key, m_window->ctl<QLineEdit>(control)->text());
            break;
        case Form::Image:
            write(key.section, key.key, spacetrim::trimmed(m_window->ctl<QLineEdit>(control)->text()));
            break;
        case Form::Extension: {
            const QString ext = m_window->ctl<QLineEdit>(control)->text();
            write(key.section, key.key, ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext);
            break;
        }
        case Form::Color:
        case Form::HexColor:
            write(key.section, key.key,
                  colorcodes::ColorToHtml(QString::number(m_window->ctl<ColorButton>(control)->colorNumber())));
            break;
        case Form::LogMask: {
            int mask = 0;
            for (int bit = 0; bit < 4; ++bit)
                if (m_window->ctl<QCheckBox>(key.controls.value(bit))->isChecked())
                    mask += 1 << bit;
            write(key.section, key.key, QString::number(mask));
            break;
        }
        case Form::Count:
            if (auto *list = m_window->tryCtl<QListWidget>(control))
                write(key.section, key.key, QString::number(list->count()));
            else
                write(key.section, key.key, QString::number(m_window->ctl<QTreeWidget>(control)->topLevelItemCount()));
            break;
        case Form::ListEntry:
            if (auto *list = m_window->tryCtl<QListWidget>(control)) {
                for (int i = 0; i < list->count(); ++i) {
                    write(key.section, numbered(key.key, i), list->item(i)->text());
                    if (key.pairedConstant)
                        write(key.section, numbered(key.pairedStem, i), key.pairedDefaults.value(0));
                }
            } else {
                QTreeWidget *view = m_window->ctl<QTreeWidget>(control);
                for (int i = 0; i < view->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem *row = view->topLevelItem(i);
                    write(key.section, numbered(key.key, i), row->text(0));
                    write(key.section, numbered(key.pairedStem, i), row->text(1));
                }
            }
            break;
        }
    }
    // Straight from the root item: topLevelItem() checks its model on every call.
    const QTreeWidgetItem *vars = m_window->ctl<QTreeWidget>(QStringLiteral("lvwUserVars"))->invisibleRootItem();
    const QByteArray varsSection = schema::UserVarsSection.toLatin1();
    QList<QPair<QString, QString>> variables;
    const int count = vars->childCount();
    variables.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *row = vars->child(i);
        variables.emplaceBack(row->text(0), row->text(1));
    }
    document.setTexts(varsSection, variables);
    return store.saveDocument(document, error);
}

bool SettingsIo::cmdSave_Click()
{
    if (m_saving)
        return false; // the running save writes the controls as they are after its events
    QString reason;
    if (!SaveConfig(&reason)) {
        platform::Platform::get().messageBox(
            m_window, programinfo::title(),
            QStringLiteral("The settings could not be saved to %1:\n\n%2")
                .arg(QDir::toNativeSeparators(m_window->store().ConfigFilePath()), reason),
            platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return false;
    }
    m_window->SetStatus(QStringLiteral("Configuration Saved."));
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
    for (const schema::Key &key : schema::keys()) {
        const QString &control = key.controls.value(0);
        const QString value = key.defaults.value(0);
        switch (key.form) {
        case Form::Switch:
        case Form::SwitchInverse:
            m_window->ctl<QCheckBox>(control)->setChecked(value == QLatin1String("1"));
            break;
        case Form::Number:
        case Form::Text:
        case Form::Path:
        case Form::Image:
        case Form::Extension:
            m_window->ctl<QLineEdit>(control)->setText(value);
            break;
        case Form::Color:
        case Form::HexColor:
            m_window->ctl<ColorButton>(control)->setColorNumber(colorFromText(colorcodes::HtmlToColor(value), value));
            break;
        case Form::LogMask: {
            const int mask = value.toInt();
            for (int bit = 0; bit < 4; ++bit)
                m_window->ctl<QCheckBox>(key.controls.value(bit))->setChecked(mask & (1 << bit));
            break;
        }
        case Form::Count:
            break; // the entries below set the list
        case Form::ListEntry:
            if (auto *list = m_window->tryCtl<QListWidget>(control)) {
                list->clear();
                list->addItems(key.defaults);
            } else {
                QTreeWidget *view = m_window->ctl<QTreeWidget>(control);
                view->clear();
                QList<QTreeWidgetItem *> rows;
                for (int i = 0; i < key.defaults.size(); ++i)
                    rows << new QTreeWidgetItem(QStringList{key.defaults[i], key.pairedDefaults.value(i)});
                view->addTopLevelItems(rows);
            }
            break;
        }
    }
}
