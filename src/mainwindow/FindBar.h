#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class SettingCodec;
class TabControl;
struct MainControls;

// Edit -> Find: a bar above the tabs that finds settings on every tab by their
// caption, their key in the file or their value, and list entries and user
// variables by their text, while the admin types. The settings it searches are
// the schema rows the codecs are bound to.
class FindBar : public QToolBar {
    Q_OBJECT
public:
    FindBar(QMainWindow *window, const MainControls &controls,
            const std::vector<std::unique_ptr<SettingCodec>> &settings);
    ~FindBar() override;

    void openFindBar();
    void findNext() { step(+1); }
    void findPrevious() { step(-1); }
    // Hides the bar; the focus stays on the match last gone to.
    void closeBar();

    QLineEdit *findBox() const { return m_text; }
    QLabel *resultLabel() const { return m_result; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Match {
        QWidget *control;
        int tab;
        int row;   // a list's row, or -1 for the control itself
        int start; // where the value holds the text, or -1 where the caption or key does
    };
    void search();
    void step(int direction);
    void goTo(const Match &match);
    void showCounts();
    void clearMarks();
    int tabOf(const QWidget *control) const;
    void addMatches(QWidget *control, const QStringList &names, const QString &value, const QList<QStringList> &rows);

    const MainControls &m_controls;
    const std::vector<std::unique_ptr<SettingCodec>> &m_settings;
    TabControl *m_tabs;
    QLineEdit *m_text;
    QLabel *m_result;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_close;
    QList<Match> m_matches;
    int m_current = -1;
    QStringList m_tabCaptions;           // the tabs' own captions, while counts stand beside them
    QList<QPointer<QWidget>> m_outlines; // the marks on the matched controls
    QPointer<QWidget> m_landed;          // the control of the match last gone to
    bool m_searchQueued = false;
};
