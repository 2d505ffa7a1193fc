#pragma once

#include "config/ConfigSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ColorButton;
class IniDocument;
class QAbstractItemModel;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QObject;
class QTreeWidget;
class QWidget;

// The file's values as the load reads them.
class LoadedValues {
public:
    explicit LoadedValues(const IniDocument &document) : m_document(document) {}

    // The key's value; the empty text when the key is missing.
    QString value(const QString &section, const QString &key) const;
    bool contains(const QString &section, const QString &key) const;

private:
    const IniDocument &m_document;
};

// The document that the save writes the values into, or, for comparing the
// controls with an earlier state, the values alone in the order written.
class SavedValues {
public:
    explicit SavedValues(IniDocument &document) : m_document(&document) {}
    explicit SavedValues(QStringList &values) : m_values(&values) {}

    void write(const QString &section, const QString &key, const QString &value);

private:
    IniDocument *m_document = nullptr;
    QStringList *m_values = nullptr;
};

// One setting of the schema bound to its control: reads the file's text into
// the control, writes the control back as text, and gives the factory value,
// each in the way of the setting's value form.
class SettingCodec {
public:
    explicit SettingCodec(const schema::Key &key) : m_key(key) {}
    virtual ~SettingCodec() = default;
    SettingCodec(const SettingCodec &) = delete;
    SettingCodec &operator=(const SettingCodec &) = delete;

    const schema::Key &key() const { return m_key; }

    virtual void load(const LoadedValues &file) const = 0;
    // Writes the control as text; of a list, its count, its entries or both.
    virtual void save(SavedValues &file, schema::Part part) const = 0;
    virtual void restore() const = 0;
    // Where the user edits the setting: the first box of a mask.
    virtual QWidget *control() const = 0;
    // Calls changed, with context alive, whenever the control's value may have changed.
    virtual void watch(QObject *context, const std::function<void()> &changed) const = 0;
    // The rows of a list; nullptr for a setting of one value.
    virtual const QAbstractItemModel *rowModel() const { return nullptr; }
    // The controls that hold the value; a log mask's boxes in the order of their bits (1, 2, 4, 8).
    virtual QList<QWidget *> controls() const = 0;

    // A text setting's value whole, also where its box shows it shortened; empty
    // for the other forms.
    virtual QString text() const { return {}; }
    // Puts a value into a text setting's control as the load would; the other
    // forms ignore it.
    virtual void setText(const QString &value) const { Q_UNUSED(value); }

protected:
    const schema::Key &m_key;
};

// The four boxes of one message-log mask.
struct LogMaskBoxes {
    QCheckBox *fileNormal;   // 1
    QCheckBox *screenNormal; // 2
    QCheckBox *fileSevere;   // 4
    QCheckBox *screenSevere; // 8
};

// The codec of the key's form for its kind of control. A form that does not fit
// the control is a fault of the binding table and ends the program at once.
namespace settingcodecs {

std::unique_ptr<SettingCodec> forCheckBox(const schema::Key &key, QCheckBox *box);
std::unique_ptr<SettingCodec> forTextBox(const schema::Key &key, QLineEdit *box);
std::unique_ptr<SettingCodec> forColorButton(const schema::Key &key, ColorButton *button);
std::unique_ptr<SettingCodec> forLogMask(const schema::Key &key, const LogMaskBoxes &boxes);
std::unique_ptr<SettingCodec> forList(const schema::Key &key, QListWidget *list);
// Rows of two columns: the entry, then the paired key.
std::unique_ptr<SettingCodec> forList(const schema::Key &key, QTreeWidget *rows);

// Calls changed whenever rows of the model come, go, move or change.
void watchRows(const QAbstractItemModel *model, QObject *context, const std::function<void()> &changed);

} // namespace settingcodecs
