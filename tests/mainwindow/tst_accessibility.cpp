// What a screen reader finds in the program's windows: the accessibility tree of
// the real main window, tab by tab, and of each of its own dialogs and windows.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "WindowFixture.h"

#include "engine/EngineWindow.h"
#include "mainwindow/frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// One part of a window, with the name and description the accessibility tree gave for it when it
// was visited. The widget is not owned and is used while its window still exists.
struct Found {
    QWidget *widget;
    QString name;
    QString description;
};

// Every control below root that is shown and can take the focus, whose widget
// lies within the area.
QList<Found> focusableIn(QAccessibleInterface *root, const std::function<bool(QWidget *)> &within)
{
    QList<Found> found;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        auto *widget = qobject_cast<QWidget *>(child->object());
        // Items of lists and tables stand for their view; only a control's own entry counts.
        const QAccessible::State state = child->state();
        // An item inside a view can report the view as its object, so the widget's own interface
        // must be this very child. A widget with a focus proxy hands the focus on, and the proxy
        // is counted instead.
        if (widget && QAccessible::queryAccessibleInterface(widget) == child && state.focusable && !state.invisible
            && !widget->focusProxy() && within(widget))
            found << Found{widget, child->text(QAccessible::Name), child->text(QAccessible::Description)};
        // The search goes deeper even when the child itself was not taken, since plain containers
        // hold the controls.
        found << focusableIn(child, within);
    }
    return found;
}

// A label that shows something without words: a picture or a block of colour.
bool showsWithoutWords(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    // An empty label with neither a picture nor a filled background shows nothing, so it needs no
    // name.
    return label && label->text().isEmpty() && (!label->pixmap().isNull() || label->autoFillBackground());
}

// What a screen reader must be able to name in a shown window: the controls that
// take the focus and the pictures and colour blocks.
QList<Found> namedParts(QAccessibleInterface *root)
{
    QList<Found> found;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        auto *widget = qobject_cast<QWidget *>(child->object());
        // Works like the test in focusableIn(), without the area and with one more way in:
        // pictures and colour blocks count although they cannot take the focus. The focus proxy
        // matters just for the focusable ones.
        if (widget && QAccessible::queryAccessibleInterface(widget) == child && !child->state().invisible
            && ((child->state().focusable && !widget->focusProxy()) || showsWithoutWords(widget)))
            found << Found{widget, child->text(QAccessible::Name), child->text(QAccessible::Description)};
        found << namedParts(child);
    }
    return found;
}

// Fails the test when the window or one of its parts has no name, or two parts share one.
void checkNames(QWidget *window)
{
    // A failed check leaves this function but not its caller. A caller that needs the outcome has
    // to ask QTest::currentTestFailed() afterwards.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    QVERIFY2(!root->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(window->objectName()));
    const QList<Found> found = namedParts(root);
    // With nothing found, the loop below would pass without having checked anything.
    QVERIFY(!found.isEmpty());
    QHash<QString, QString> owner; // name -> object name
    for (const Found &f : found) {
        const QString part = f.widget->objectName();
        QVERIFY2(!f.name.trimmed().isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + part));
        // Tested before the insert, while the map still holds the first owner, so that the message
        // can name both parts.
        QVERIFY2(!owner.contains(f.name),
                 qPrintable(QStringLiteral("%1 and %2 are both \"%3\"").arg(owner.value(f.name), part, f.name)));
        owner.insert(f.name, part);
    }
}

// Names the window a row is about; everyWindowNamesItsParts() turns it into the click or menu
// entry that opens it. A new value needs a row and a case there.
enum class Opened {
    FolderWindow,
    ColourPreview,
    KillTablePreview,
    AboutBox,
    EngineWindow,
    CheckSettings,
    Changes,
    PreviousVersions
};

} // namespace

// Test data is kept in QVariant, which must know the type for addColumn and QFETCH to carry it.
// The macro belongs at global scope, outside the namespace.
Q_DECLARE_METATYPE(Opened)

class TestAccessibility : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // Shared by every test of the class, so whatever a test sets on it stays until it is reset.
    FakePlatform fake;

    QTabWidget *tabs() const { return named<QTabWidget>(window, QStringLiteral("SSTab1")); }
    QString nameOf(const QString &control) const
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(named<QWidget>(window, control));
        // Without an interface the name is empty, so the comparison in names() fails instead of
        // the test crashing.
        return iface ? iface->text(QAccessible::Name) : QString();
    }

private slots:
    void initTestCase() { isolateUserSettings(); }
    // Qt Test calls init() and cleanup() around every data row, so each row gets a freshly opened
    // window and no tab choice or edit carries over.
    void init() { QVERIFY(open("[Main]\r\nuse_cust_rank=1\r\n")); }
    void cleanup() { close(); }

    // On each page, and among the controls beside the pages (tab = -1): every
    // focusable control is named, no two alike, and its description is its tool tip.
    void everyControlHasItsOwnName_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("beside the tabs") << -1;
        const char *captions[8] = {"Main",        "Q3A Logs",  "Game",      "HTML",
                                   "Kill Tables", "Templates", "User Vars", "About"};
        for (int tab = 0; tab < 8; ++tab)
            QTest::newRow(captions[tab]) << tab;
    }
    void everyControlHasItsOwnName()
    {
        QFETCH(int, tab);
        // For the controls beside the tabs the first page is opened, simply to have a settled
        // current page.
        tabs()->setCurrentIndex(tab < 0 ? 0 : tab);
        // QTabWidget keeps its pages in an inner stack, which is the parent of the current page.
        // What lies outside that stack, the tab bar included, is beside the pages.
        QWidget *stack = tabs()->currentWidget()->parentWidget();
        QWidget *page = tab < 0 ? nullptr : tabs()->widget(tab);
        // Returns true for the widgets this row is about: those inside the chosen page or, without
        // a page, those outside the stack.
        const auto within = [&](QWidget *w) { return page ? page->isAncestorOf(w) : !stack->isAncestorOf(w); };

        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
        QVERIFY(root);
        const QList<Found> found = focusableIn(root, within);

        // The tree holds every control that can take the focus.
        QSet<QWidget *> inTree;
        for (const Found &f : found)
            inTree << f.widget;
        // The same set is gathered a second time from the widgets themselves, without the
        // accessibility tree. A control missing from the tree, which a screen reader could not
        // reach, then shows up as a difference between the two sets.
        QSet<QWidget *> focusable;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(window.get()) && !w->focusProxy() && within(w))
                focusable << w;
        QCOMPARE(inTree, focusable);
        // The last tab, About, is allowed to have no control that takes the focus.
        if (tab != 7)
            QVERIFY(!found.isEmpty());

        QHash<QString, QString> owner; // name -> object name
        const QList<QLabel *> labels = window->findChildren<QLabel *>();
        for (const Found &f : found) {
            const QString control = f.widget->objectName();
            QVERIFY2(!f.name.trimmed().isEmpty(), qPrintable(control));
            QVERIFY2(!owner.contains(f.name),
                     qPrintable(QStringLiteral("%1 and %2 are both \"%3\"").arg(owner.value(f.name), control, f.name)));
            owner.insert(f.name, control);
            // A setting's description goes on from its tool tip with its default.
            const QString tip = f.widget->toolTip();
            // Skips the tool tip and the line break after it. With the tip "Abc" and the
            // description "Abc", a line break and "Default: 1", mid(4) leaves "Default: 1".
            const QString rest = tip.isEmpty() ? f.description : f.description.mid(tip.size() + 1);
            // A description equal to the tool tip is complete as it is; anything beyond it must be
            // the default, on a line of its own.
            if (f.description != tip) {
                QVERIFY2(tip.isEmpty() || f.description.startsWith(tip + QLatin1Char('\n')), qPrintable(control));
                QVERIFY2(rest.startsWith(QLatin1String("Default: ")), qPrintable(f.description));
            }
            // A text box is named by the label it stands beside, which also leads to it.
            if (qobject_cast<QLineEdit *>(f.widget)) {
                // The buddy link is what makes the label's shortcut key move the focus into the
                // text box.
                const bool labelled = std::any_of(labels.begin(), labels.end(),
                                                  [&](const QLabel *label) { return label->buddy() == f.widget; });
                QVERIFY2(labelled, qPrintable(control));
            }
        }
    }

    // The program's other windows, each opened as the admin opens it.
    void everyWindowNamesItsParts_data()
    {
        QTest::addColumn<Opened>("opened");
        QTest::newRow("Select A Directory") << Opened::FolderWindow;
        QTest::newRow("colour preview, HTML tab") << Opened::ColourPreview;
        QTest::newRow("colour preview, Kill Tables tab") << Opened::KillTablePreview;
        QTest::newRow("About box") << Opened::AboutBox;
        QTest::newRow("Scorekeep") << Opened::EngineWindow;
        QTest::newRow("Check Settings") << Opened::CheckSettings;
        QTest::newRow("Changes") << Opened::Changes;
        QTest::newRow("Previous Versions") << Opened::PreviousVersions;
    }
    void everyWindowNamesItsParts()
    {
        QFETCH(Opened, opened);
        // This window is built and shown directly, not run as a dialog, so the handler below would
        // not see it.
        if (opened == Opened::EngineWindow) {
            EngineWindow engine;
            engine.show();
            QVERIFY(QTest::qWaitForWindowExposed(&engine));
            checkNames(&engine);
            return;
        }
        // Stays false if no dialog ever appears, so an entry that opens nothing fails at the end
        // instead of passing unchecked.
        bool checked = false;
        fake.dialogHandler = [&](QDialog *dialog) {
            // The handler has to show the dialog itself, because the fake runs no modal loop and
            // namedParts() passes over invisible parts.
            dialog->show();
            if (QTest::qWaitForWindowExposed(dialog)) {
                checkNames(dialog);
                // checkNames() returns nothing, so the state of the running test tells whether its
                // checks held.
                checked = !QTest::currentTestFailed();
            }
            // Leaves the dialog as if cancelled, so that the code that opened it makes no change.
            dialog->reject();
            return int(QDialog::Rejected);
        };
        const MainControls &c = window->controls();
        switch (opened) {
        case Opened::FolderWindow:
            tabs()->setCurrentIndex(0);
            c.templateFolderBrowse->click();
            break;
        case Opened::ColourPreview:
            tabs()->setCurrentIndex(3);
            c.colorPreviewButton->click();
            break;
        case Opened::KillTablePreview:
            tabs()->setCurrentIndex(4);
            c.killTablePreviewButton->click();
            break;
        case Opened::AboutBox:
            c.aboutEntry->trigger();
            break;
        case Opened::CheckSettings:
            // The folder holds no engine: there is a problem to list.
            c.fileCheckSettings->trigger();
            break;
        case Opened::Changes:
            c.fileShowChanges->trigger();
            break;
        case Opened::PreviousVersions:
            c.filePreviousVersions->trigger();
            break;
        // Already dealt with above; the case stands here so that the switch covers every value.
        case Opened::EngineWindow:
            break;
        }
        // The handler refers to this function's locals, while the fake lives on into the next row,
        // so it must not stay set.
        fake.dialogHandler = nullptr;
        QVERIFY(checked);
    }

    void names_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        struct Row {
            const char *log, *fileNormal, *fileSevere, *screenNormal, *screenSevere;
        };
        // The control names are written out because they follow no single pattern: ckMainFileSevr,
        // for instance, but ckLogFileSevere.
        const Row rows[4] = {
            {"Main log", "ckMainFileNorm", "ckMainFileSevr", "ckMainScrnNorm", "ckMainScrnSevr"},
            {"Log parser log", "ckLogFileNorm", "ckLogFileSevere", "ckLogScrNorm", "ckLogScrSevere"},
            {"Template parser log", "ckTemplateFileNorm", "ckTemplateFileSevere", "ckTemplateScrNorm",
             "ckTemplateScrSevere"},
            {"Custom rank log", "ckRankFileNorm", "ckRankFileSevere", "ckRankScrNorm", "ckRankScrSevere"},
        };
        for (const Row &row : rows) {
            const QString log = QString::fromLatin1(row.log);
            QTest::newRow(row.fileNormal) << row.fileNormal << log + ": normal messages to file";
            QTest::newRow(row.fileSevere) << row.fileSevere << log + ": severe messages to file";
            QTest::newRow(row.screenNormal) << row.screenNormal << log + ": normal messages to screen";
            QTest::newRow(row.screenSevere) << row.screenSevere << log + ": severe messages to screen";
        }
        const char *documentColours[5][2] = {{"cmdTextColor", "Text colour"},
                                             {"cmdLinkColor", "Link colour"},
                                             {"cmdVLinkColor", "Visited link colour"},
                                             {"cmdALinkColor", "Active link colour"},
                                             {"cmdBGColor", "Background colour"}};
        for (const auto &colour : documentColours)
            QTest::newRow(colour[0]) << colour[0] << colour[1];
        // Here the control's index and the digit in its name are the same, from 0 to 9.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("cmdNameColor_%d", i)
                << QStringLiteral("cmdNameColor_%1").arg(i) << QStringLiteral("Fun name colour ^%1").arg(i);
        // The controls count from 0 and the spoken names from 1: cmdColumnColor_0 is "Kill table
        // column 1 colour".
        for (int i = 0; i < 3; ++i)
            QTest::addRow("cmdColumnColor_%d", i) << QStringLiteral("cmdColumnColor_%1").arg(i)
                                                  << QStringLiteral("Kill table column %1 colour").arg(i + 1);
        // The two pictures have no text of their own, so their names say what they show.
        QTest::newRow("Image2") << "Image2"
                                << "Quake 3 Arena emblem";
        QTest::newRow("Image1") << "Image1"
                                << "A generated statistics page";
    }
    void names()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // No page is brought to the front first, so a control must have its name even while its
        // tab is not the current one.
        QCOMPARE(nameOf(control), name);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
