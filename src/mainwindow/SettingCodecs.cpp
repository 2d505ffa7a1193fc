/*
 * Carries settings between the texts of the configuration file and the controls of the window. On
 * loading, a codec takes its text from LoadedValues, converts it and fills its control; on saving
 * it turns the control's state back into text for SavedValues, which puts it into a document or
 * collects it in a list. restore fills the control from the schema's defaults instead. The base
 * codecs hold this flow and leave the differences between forms to small virtual hooks. The
 * factories at the end choose the codec by key.form and stop the program when form and control do
 * not match.
 */
#include "mainwindow/SettingCodecs.h"

#include "config/ColorCodes.h"
#include "config/IniDocument.h"
#include "controls/ColorButton.h"
#include "controls/SpaceTrim.h"
#include "mainwindow/LongValueBox.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <array>
#include <utility>

using schema::Form;

// Sections are looked up as Latin-1, here and in write, so a section name may hold only Latin-1
// characters.
QString LoadedValues::value(const QString &section, const QString &key) const
{
    return m_document.text(section.toLatin1(), key);
}

bool LoadedValues::contains(const QString &section, const QString &key) const
{
    // The text itself is dropped; only the flag that the document sets counts.
    bool found = false;
    m_document.text(section.toLatin1(), key, &found);
    return found;
}

void SavedValues::write(const QString &section, const QString &key, const QString &value)
{
    // With a value list set, the document stays untouched and only the bare values are collected,
    // without section or key. Their meaning then lies in their order, so lists can be compared
    // only if the codecs were saved in the same order.
    if (m_values)
        m_values->append(value);
    else
        m_document->setText(section.toLatin1(), key, value);
}

namespace {

// Bounds of a usable list count; length() turns to the numbered keys for a number outside them.
constexpr int MinCount = -32768; // counts are 16-bit whole numbers
constexpr int MaxCount = 32767;

// A whole number as the file holds it; false for an empty or non-numeric text.
bool wholeNumber(const QString &text, qint64 *number)
{
    // Spaces around the number are allowed, other characters are not: " 7 " gives 7, "7a" fails. A
    // failed conversion also sets number to 0, so callers must go by the result.
    bool ok = false;
    *number = text.trimmed().toLongLong(&ok);
    return ok;
}

// The number a switch or mask holds, or its default when it holds none.
qint64 numberOrDefault(const QString &text, const schema::Key &key)
{
    qint64 number = 0;
    if (wholeNumber(text, &number))
        return number;
    // A default that is missing or not numeric leaves 0 here.
    wholeNumber(key.defaults.value(0), &number);
    return number;
}

// The index is appended without padding, so stem "x" and index 3 give "x3".
QString numbered(const QString &stem, int index) { return stem + QString::number(index); }

// The colour number of a converted colour text, or of the fallback when the text holds none.
int colorFromText(const QString &converted, const QString &fallbackHtml)
{
    int number = 0;
    if (colorcodes::colorNumberFromText(converted, &number))
        return number;
    // The fallback is still in HTML form and needs the conversion that the first text has already
    // had.
    colorcodes::colorNumberFromText(colorcodes::HtmlToColor(fallbackHtml), &number);
    return number;
}

// An on/off setting in a check box, written as "1" or "0". Only 1 checks it on loading: a stored
// "2" clears the box and is saved back as "0". A text without a number takes the default.
class SwitchCodec : public SettingCodec {
public:
    SwitchCodec(const schema::Key &key, QCheckBox *box) : SettingCodec(key), m_box(box) {}

    void load(const LoadedValues &file) const override
    {
        m_box->setChecked(checkedBy(numberOrDefault(file.value(m_key.section, m_key.key), m_key)));
    }
    void save(SavedValues &file, schema::Part) const override
    {
        file.write(m_key.section, m_key.key, m_box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Compares the default's text directly and does not ask checkedBy, so a default that checks
    // the box must be spelled "1", for the inverse switch too.
    void restore() const override { m_box->setChecked(m_key.defaults.value(0) == QLatin1String("1")); }
    QWidget *control() const override { return m_box; }
    void watch(QObject *context, const std::function<void()> &changed) const override
    {
        // toggled also fires when load or restore changes the state, not just on a click. The
        // connection ends with context.
        QObject::connect(m_box, &QCheckBox::toggled, context, changed);
    }
    QList<QWidget *> controls() const override { return {m_box}; }

protected:
    // Decides which stored numbers check the box; load is its only caller.
    virtual bool checkedBy(qint64 value) const { return value == 1; }

private:
    QCheckBox *m_box;
};

// game_complete: cleared only by 0.
class InverseSwitchCodec : public SwitchCodec {
public:
    using SwitchCodec::SwitchCodec;

protected:
    // A stored "2" or "-1" checks the box here and is saved back as "1".
    bool checkedBy(qint64 value) const override { return value != 0; }
};

// Number and text: the box's text as it stands, both ways; a value too long
// for the box is kept whole beside it.
class TextCodec : public SettingCodec {
public:
    TextCodec(const schema::Key &key, QLineEdit *box) : SettingCodec(key), m_box(box), m_value(new LongValueBox(box)) {}

    void load(const LoadedValues &file) const override
    {
        // The value goes through m_value and not straight into the box, so that a text beyond the
        // box's length survives a load followed by a save.
        m_value->setValue(fromFile(file.value(m_key.section, m_key.key)));
    }
    void save(SavedValues &file, schema::Part) const override
    {
        file.write(m_key.section, m_key.key, toFile(m_value->value()));
    }
    // Fills the box directly, where QLineEdit cuts a text at its maximum length, so a default has
    // to fit the box.
    void restore() const override { m_box->setText(m_key.defaults.value(0)); }
    QWidget *control() const override { return m_box; }
    // text and setText bypass fromFile and toFile: they deal in the value as held, not as the file
    // spells it.
    QString text() const override { return m_value->value(); }
    void setText(const QString &value) const override { m_value->setValue(value); }
    void watch(QObject *context, const std::function<void()> &changed) const override
    {
        QObject::connect(m_box, &QLineEdit::textChanged, context, changed);
    }
    QList<QWidget *> controls() const override { return {m_box}; }

protected:
    // Hooks for the derived forms: fromFile runs on loading, toFile on saving, and both pass the
    // text through unless overridden.
    virtual QString fromFile(const QString &text) const { return text; }
    virtual QString toFile(const QString &text) const { return text; }

private:
    QLineEdit *m_box;
    LongValueBox *m_value; // owned by the box
};

// Foreign separators become this system's on reading; written as typed.
class PathCodec : public TextCodec {
public:
    using TextCodec::TextCodec;

protected:
    QString fromFile(const QString &text) const override { return schema::nativePath(text); }
};

// The background image's path, written without surrounding spaces.
class ImageCodec : public TextCodec {
public:
    using TextCodec::TextCodec;

protected:
    // The box keeps its spaces; only the written text loses them.
    QString toFile(const QString &text) const override { return spacetrim::trimmed(text); }
};

// The pages' extension, always written with its leading ".".
class ExtensionCodec : public TextCodec {
public:
    using TextCodec::TextCodec;

protected:
    // The box is not updated, so it can show an extension without the dot until the next load.
    QString toFile(const QString &text) const override { return schema::dottedExtension(text); }
};

// "#RRGGBB" written; colour words or hexadecimal digits read.
class ColorCodec : public SettingCodec {
public:
    ColorCodec(const schema::Key &key, ColorButton *button) : SettingCodec(key), m_button(button) {}

    void load(const LoadedValues &file) const override
    {
        // A text that gives no colour falls back to the default, so the button ends up with a
        // colour number either way.
        m_button->setColorNumber(colorFromText(convert(file.value(m_key.section, m_key.key)), m_key.defaults.value(0)));
    }
    void save(SavedValues &file, schema::Part) const override
    {
        // ColorToHtml takes the number as decimal text. A colour read as a word is therefore
        // written back in the "#" form.
        file.write(m_key.section, m_key.key, colorcodes::ColorToHtml(QString::number(m_button->colorNumber())));
    }
    void restore() const override
    {
        const QString value = m_key.defaults.value(0);
        // The default serves as both text and fallback, so it must be an HTML colour, whichever
        // way convert reads the file.
        m_button->setColorNumber(colorFromText(colorcodes::HtmlToColor(value), value));
    }
    QWidget *control() const override { return m_button; }
    void watch(QObject *context, const std::function<void()> &changed) const override
    {
        QObject::connect(m_button, &ColorButton::colorChanged, context, changed);
    }
    QList<QWidget *> controls() const override { return {m_button}; }

protected:
    // Turns the file's text into the form that colorFromText expects; load alone uses it.
    virtual QString convert(const QString &text) const { return colorcodes::NamedColorToColor(text); }

private:
    ColorButton *m_button;
};

// The column colours: hexadecimal digits only on reading.
class HexColorCodec : public ColorCodec {
public:
    using ColorCodec::ColorCodec;

protected:
    QString convert(const QString &text) const override { return colorcodes::HtmlToColor(text); }
};

// Four check boxes stored as one sum of the weights 1, 2, 4 and 8. Loading "6" checks the boxes of
// 4 and 2, and saving adds them up to 6 again.
class LogMaskCodec : public SettingCodec {
public:
    LogMaskCodec(const schema::Key &key, const LogMaskBoxes &boxes) : SettingCodec(key), m_boxes(boxes) {}

    void load(const LoadedValues &file) const override
    {
        setBoxes(numberOrDefault(file.value(m_key.section, m_key.key), m_key));
    }
    void save(SavedValues &file, schema::Part) const override
    {
        int mask = 0;
        for (const auto &[weight, box] : bits())
            if (box->isChecked())
                mask += weight;
        file.write(m_key.section, m_key.key, QString::number(mask));
    }
    // A default that is not a number counts as 0 and clears all four boxes.
    void restore() const override { setBoxes(m_key.defaults.value(0).toInt()); }
    // One box stands for the whole setting here; controls() gives all four.
    QWidget *control() const override { return m_boxes.fileNormal; }
    void watch(QObject *context, const std::function<void()> &changed) const override
    {
        // Each box reports on its own, so a single load can call changed up to four times.
        for (const auto &[weight, box] : bits())
            QObject::connect(box, &QCheckBox::toggled, context, changed);
    }
    QList<QWidget *> controls() const override
    {
        return {m_boxes.fileNormal, m_boxes.screenNormal, m_boxes.fileSevere, m_boxes.screenSevere};
    }

private:
    // Which box holds which bit, the highest bit first as the decoding takes them.
    std::array<std::pair<int, QCheckBox *>, 4> bits() const
    {
        // setBoxes relies on this descending order. Taken upwards, a 6 would check the boxes of 1
        // and 2 and leave 3, too little for 4.
        return {
            {{8, m_boxes.screenSevere}, {4, m_boxes.fileSevere}, {2, m_boxes.screenNormal}, {1, m_boxes.fileNormal}}};
    }
    // 15 or more checks every box, a negative value none.
    void setBoxes(qint64 mask) const
    {
        for (const auto &[weight, box] : bits()) {
            // The remainder goes on to the lower weights. A 20 leaves 12, 8, 6 and then 5, which
            // is dropped, so it is saved as 15.
            const bool on = mask >= weight;
            if (on)
                mask -= weight;
            box->setChecked(on);
        }
    }

    LogMaskBoxes m_boxes;
};

// A counted list: the count, then each entry and its paired key if it has one.
// The entries travel as rows of columns: the entry, then a shown paired key.
class ListCodec : public SettingCodec {
public:
    using SettingCodec::SettingCodec;

    void load(const LoadedValues &file) const override
    {
        const int count = length(file);
        // A count of 0 is a valid empty list and must not bring the factory entries back; only a
        // negative result does.
        if (count < 0) {
            restore();
            return;
        }
        QList<QStringList> rows;
        // The count is taken at its word: 3 makes three rows even if one of the numbered keys is
        // absent.
        for (int i = 0; i < count; ++i) {
            QStringList row{file.value(m_key.section, numbered(m_key.entryStem, i))};
            if (showsPaired())
                row << file.value(m_key.section, numbered(m_key.pairedStem, i));
            rows << row;
        }
        setRows(rows);
    }
    // Only lists look at part: Count writes the count alone, Entries the numbered keys alone,
    // anything else both. Keys numbered past the end of a shortened list are not removed here; a
    // load ignores them because the new count decides.
    void save(SavedValues &file, schema::Part part) const override
    {
        const QList<QStringList> rows = this->rows();
        if (part != schema::Part::Entries)
            file.write(m_key.section, m_key.key, QString::number(rows.size()));
        if (part == schema::Part::Count)
            return;
        for (int i = 0; i < rows.size(); ++i) {
            file.write(m_key.section, numbered(m_key.entryStem, i), rows[i].value(0));
            // A constant paired key has no column in the control, so its first default is written
            // for each entry.
            if (!m_key.pairedStem.isEmpty())
                file.write(m_key.section, numbered(m_key.pairedStem, i),
                           m_key.pairedConstant ? m_key.pairedDefaults.value(0) : rows[i].value(1));
        }
    }
    void restore() const override
    {
        QList<QStringList> rows;
        // Entries and paired defaults belong together by index; an entry without a partner gets an
        // empty text.
        for (int i = 0; i < m_key.defaults.size(); ++i) {
            QStringList row{m_key.defaults[i]};
            if (showsPaired())
                row << m_key.pairedDefaults.value(i);
            rows << row;
        }
        setRows(rows);
    }

protected:
    // True only for a paired key that differs from row to row. load and restore add a second
    // column just then.
    bool showsPaired() const { return !m_key.pairedStem.isEmpty() && !m_key.pairedConstant; }
    virtual QList<QStringList> rows() const = 0;
    // The file alone decides the entries, also on a reload.
    virtual void setRows(const QList<QStringList> &rows) const = 0;

private:
    // How many entries the file gives the list; -1 for its factory entries.
    int length(const LoadedValues &file) const
    {
        qint64 count = 0;
        // A negative count within the bounds means an empty list: "-5" gives 0. An empty text,
        // "abc" or "40000" goes on to the search below.
        if (wholeNumber(file.value(m_key.section, m_key.key), &count) && count >= MinCount && count <= MaxCount)
            return int(qMax<qint64>(count, 0));
        // Without a usable count, the numbered keys that the section holds from
        // 0 up make the list; with none of them, the factory entries do.
        int run = 0;
        // The search ends at the first gap, so keys 0, 1 and 3 give two entries. The limit keeps
        // the run within the range of a count.
        while (run < MaxCount && file.contains(m_key.section, numbered(m_key.entryStem, run)))
            ++run;
        return run == 0 ? -1 : run;
    }
};

// A list whose control shows the entries alone, one item per entry. Its rows have a single column.
class ListBoxCodec : public ListCodec {
public:
    ListBoxCodec(const schema::Key &key, QListWidget *list) : ListCodec(key), m_list(list) {}
    QWidget *control() const override { return m_list; }

    void watch(QObject *context, const std::function<void()> &changed) const override
    {
        settingcodecs::watchRows(m_list->model(), context, changed);
    }
    const QAbstractItemModel *rowModel() const override { return m_list->model(); }
    QList<QWidget *> controls() const override { return {m_list}; }

protected:
    QList<QStringList> rows() const override
    {
        QList<QStringList> rows;
        for (int i = 0; i < m_list->count(); ++i)
            rows << QStringList{m_list->item(i)->text()};
        return rows;
    }
    void setRows(const QList<QStringList> &rows) const override
    {
        // Without clearing first, a reload would append the entries to the old ones. Clearing and
        // adding each signal a change to watchers.
        m_list->clear();
        QStringList entries;
        for (const QStringList &row : rows)
            entries << row.value(0);
        m_list->addItems(entries);
    }

private:
    QListWidget *m_list;
};

// The rows of a list view: the entry as the row's text, the paired key as its second column.
class ListViewCodec : public ListCodec {
public:
    ListViewCodec(const schema::Key &key, QTreeWidget *rows) : ListCodec(key), m_rows(rows) {}
    QWidget *control() const override { return m_rows; }

    void watch(QObject *context, const std::function<void()> &changed) const override
    {
        settingcodecs::watchRows(m_rows->model(), context, changed);
    }
    const QAbstractItemModel *rowModel() const override { return m_rows->model(); }
    QList<QWidget *> controls() const override { return {m_rows}; }

protected:
    QList<QStringList> rows() const override
    {
        QList<QStringList> rows;
        for (int i = 0; i < m_rows->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = m_rows->topLevelItem(i);
            // Both columns are always read; forList accepts a tree only for a key that shows its
            // paired value, so the second one has a meaning.
            rows << QStringList{row->text(0), row->text(1)};
        }
        return rows;
    }
    void setRows(const QList<QStringList> &rows) const override
    {
        // clear also deletes the old row items, so pointers to them held elsewhere become invalid.
        m_rows->clear();
        QList<QTreeWidgetItem *> items;
        for (const QStringList &row : rows)
            items << new QTreeWidgetItem(row);
        // The tree takes ownership of the new items here.
        m_rows->addTopLevelItems(items);
    }

private:
    QTreeWidget *m_rows;
};

// Being noreturn, it lets the factories below end a branch without returning a codec.
[[noreturn]] void wrongControl(const schema::Key &key)
{
    qFatal("setting %s is bound to a control that does not fit its form", qPrintable(key.key));
}

} // namespace

namespace settingcodecs {

std::unique_ptr<SettingCodec> forCheckBox(const schema::Key &key, QCheckBox *box)
{
    switch (key.form) {
    case Form::Switch:
        return std::make_unique<SwitchCodec>(key, box);
    case Form::SwitchInverse:
        return std::make_unique<InverseSwitchCodec>(key, box);
    default:
        wrongControl(key);
    }
}

// Number and Text share one codec, so a number is not checked here: letters in a number box are
// loaded and saved as they are.
std::unique_ptr<SettingCodec> forTextBox(const schema::Key &key, QLineEdit *box)
{
    switch (key.form) {
    case Form::Number:
    case Form::Text:
        return std::make_unique<TextCodec>(key, box);
    case Form::Path:
        return std::make_unique<PathCodec>(key, box);
    case Form::Image:
        return std::make_unique<ImageCodec>(key, box);
    case Form::Extension:
        return std::make_unique<ExtensionCodec>(key, box);
    default:
        wrongControl(key);
    }
}

std::unique_ptr<SettingCodec> forColorButton(const schema::Key &key, ColorButton *button)
{
    switch (key.form) {
    case Form::Color:
        return std::make_unique<ColorCodec>(key, button);
    case Form::HexColor:
        return std::make_unique<HexColorCodec>(key, button);
    default:
        wrongControl(key);
    }
}

std::unique_ptr<SettingCodec> forLogMask(const schema::Key &key, const LogMaskBoxes &boxes)
{
    if (key.form != Form::LogMask)
        wrongControl(key);
    return std::make_unique<LogMaskCodec>(key, boxes);
}

std::unique_ptr<SettingCodec> forList(const schema::Key &key, QListWidget *list)
{
    // A list box has no second column, so it takes only lists without a paired key or with a
    // constant one, which can be written without being shown.
    if (key.form != Form::List || (!key.pairedStem.isEmpty() && !key.pairedConstant))
        wrongControl(key);
    return std::make_unique<ListBoxCodec>(key, list);
}

std::unique_ptr<SettingCodec> forList(const schema::Key &key, QTreeWidget *rows)
{
    // The exact opposite of the list box's condition, so a list key fits one of the two overloads
    // and never both.
    if (key.form != Form::List || key.pairedStem.isEmpty() || key.pairedConstant)
        wrongControl(key);
    return std::make_unique<ListViewCodec>(key, rows);
}

// Reports insertions, removals, moves, edits, clearing and sorting of the rows. One action can
// raise several of these signals, so changed has to cope with repeated calls. It gets no
// arguments, and the connections end when context is destroyed.
void watchRows(const QAbstractItemModel *model, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, changed);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, context, changed);
    QObject::connect(model, &QAbstractItemModel::dataChanged, context, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, context, changed);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, context, changed);
}

} // namespace settingcodecs
