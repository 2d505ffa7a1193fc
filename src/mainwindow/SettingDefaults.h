#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class SettingCodec;
class TabControl;

// Each setting control's factory value, told in its tooltip and to screen
// readers, a mark on a control that holds another value, and the resets of one
// control and of one tab. All of it comes from the schema rows the codecs are
// bound to, so a new setting has it without more code.
class SettingDefaults : public QObject {
    Q_OBJECT
public:
    // The tooltip's last line and the accessible description's mark.
    static QString changedMark() { return tr("changed from the default"); }

    // Boxes open over window.
    SettingDefaults(QWidget *window, TabControl *tabs, const std::vector<std::unique_ptr<SettingCodec>> &settings);
    ~SettingDefaults() override;

    // The value as a save writes it: one codec for each form, whatever its control.
    static QString writtenValue(const SettingCodec &setting);
    // "Default: 900 (players_min_time in [Main])"; empty for a control that holds no setting.
    QString defaultText(const QWidget *control) const;
    bool isChanged(const QWidget *control) const;
    void resetToDefault(QWidget *control);
    // Asks first; the settings of the other tabs stay as they are.
    void resetTab(int tab);
    // The control's tooltip as shown: its own tip, the value of a text box too
    // narrow to show it whole, then its default.
    QString toolTipFor(QWidget *control, const QPoint &pos) const;
    // A setting control's context menu gains the reset as its first entry; null for other controls.
    QAction *addResetEntry(QMenu *menu, QWidget *control);

signals:
    void statusText(const QString &text);
    // A setting control's context menu is about to open: others may add their entries.
    void contextMenuAboutToShow(QMenu *menu, QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Control;
    const Control *find(const QWidget *control) const;
    bool differs(const Control &control) const;
    void resetOne(const Control &control);
    void markDirty(std::size_t index);
    void refreshMarks();
    void showContextMenu(QWidget *control, const QPoint &globalPos);
    bool tabHasDefaults(int tab) const;

    QWidget *m_window;
    TabControl *m_tabs;
    std::vector<Control> m_controls;
    std::vector<bool> m_dirty;
    bool m_refreshQueued = false;
};
