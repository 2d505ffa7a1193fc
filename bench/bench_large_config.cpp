// The shown window on files of 100, 10,000, 100,000 and 300,000 user variables:
// a keystroke in a text box and in the user-variable editor (key to idle, with the
// modified mark's check), a row's value changed, Ctrl+S beside a plain write +
// fsync + rename of the same bytes, Add and Remove of a user variable, and the
// Logs tab shown with 30,000 logs beside 100. Medians of interleaved rounds.
// Ctrl+S is timed with the history kept (History/Keep, as installed) and without:
// with it a save writes the replaced content whole first, so its reference is
// two plain replaces. Targets: a keystroke and a row's edit at 100,000 at most
// 2 x the cost at 100; Ctrl+S at 100,000 at most 4 x its reference; the Logs
// tab at 30,000 at most 2 x at 100. The mark must follow every edit exactly.

#include "ConfigWorkload.h"

#include "controls/MainControls.h"
#include "mainwindow/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Rounds = 11;

// Every event that is waiting, and those they post, until none is left.
void untilIdle()
{
    QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher();
    for (int i = 0; i < 1000; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

void typeKey(QWidget *box, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &release);
}

// The same bytes written beside the file, flushed and renamed over it.
bool plainReplace(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".bench-tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    return written && ::rename(temporary.constData(), target.constData()) == 0;
}

struct Window {
    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;
    const MainControls *c = nullptr;

    bool open(int variables, int logs)
    {
        if (!workload::writeFile(QDir(dir.path()).filePath(QStringLiteral("scorekeep.cfg")),
                                 workload::fixture(variables, logs)))
            return false;
        window = std::make_unique<frmMain>(dir.path());
        if (!window->loadWindow())
            return false;
        c = &window->controls();
        c->outputFolderBox->setText(dir.filePath(QStringLiteral("output")));
        window->show();
        untilIdle();
        // The destination was an edit; it is saved once so that the rounds start settled.
        c->saveEntry->trigger();
        untilIdle();
        return !window->isWindowModified();
    }
    QTabWidget *tabs() const { return window->findChild<QTabWidget *>(QStringLiteral("SSTab1")); }
};

struct Figures {
    double textKey = 0, editorKey = 0, rowEdit = 0, save = 0, saveUnkept = 0, plain = 0, plainTwice = 0, add = 0,
           remove = 0;
    bool exact = true;
};

Figures measureAt(int variables)
{
    Figures f;
    Window w;
    if (!w.open(variables, 1)) {
        f.exact = false;
        return f;
    }
    const MainControls &c = *w.c;
    frmMain &window = *w.window;
    std::vector<double> textKey, editorKey, rowEdit, save, saveUnkept, plain, plainTwice, add, remove;
    const QString path = window.store().ConfigFilePath();
    const QString second = w.dir.filePath(QStringLiteral("second.cfg"));
    QTreeWidgetItem *lastRow = c.userVarsView->topLevelItem(c.userVarsView->topLevelItemCount() - 1);
    const QString lastValue = lastRow ? lastRow->text(1) : QString();
    for (int r = 0; r < Rounds; ++r) {
        // A text box: a character typed, then taken back by hand.
        w.tabs()->setCurrentIndex(0);
        c.playersMinTimeBox->setFocus();
        c.playersMinTimeBox->end(false);
        untilIdle();
        textKey.push_back(workload::timeMs([&] {
            typeKey(c.playersMinTimeBox, Qt::Key_7, QStringLiteral("7"));
            untilIdle();
        }));
        f.exact = f.exact && window.isWindowModified();
        textKey.push_back(workload::timeMs([&] {
            typeKey(c.playersMinTimeBox, Qt::Key_Backspace, QString());
            untilIdle();
        }));
        f.exact = f.exact && !window.isWindowModified();

        // The user-variable editor: the value box of its tab.
        w.tabs()->setCurrentIndex(6);
        c.variableValueBox->setFocus();
        untilIdle();
        editorKey.push_back(workload::timeMs([&] {
            typeKey(c.variableValueBox, Qt::Key_A, QStringLiteral("a"));
            untilIdle();
        }));
        editorKey.push_back(workload::timeMs([&] {
            typeKey(c.variableValueBox, Qt::Key_Backspace, QString());
            untilIdle();
        }));
        f.exact = f.exact && !window.isWindowModified();

        // A row's value changed where it stands, then put back.
        if (lastRow) {
            rowEdit.push_back(workload::timeMs([&] {
                lastRow->setText(1, lastValue + QLatin1Char('x'));
                untilIdle();
            }));
            f.exact = f.exact && window.isWindowModified();
            rowEdit.push_back(workload::timeMs([&] {
                lastRow->setText(1, lastValue);
                untilIdle();
            }));
            f.exact = f.exact && !window.isWindowModified();
        }

        // Ctrl+S after an edit, with the history and without; the plain replaces
        // of what it wrote: once, and twice (the history's entry and the file).
        // Every save replaces other bytes, so the history keeps each.
        const auto saveEdited = [&](int minutes, std::vector<double> &times) {
            c.playersMinTimeBox->setText(QString::number(minutes));
            untilIdle();
            times.push_back(workload::timeMs([&] {
                c.saveEntry->trigger();
                untilIdle();
            }));
            f.exact = f.exact && !window.isWindowModified();
        };
        saveEdited(900 + r % 2, save);
        QFile written(path);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        written.close();
        plain.push_back(workload::timeMs([&] { f.exact = plainReplace(path, bytes) && f.exact; }));
        plainTwice.push_back(
            workload::timeMs([&] { f.exact = plainReplace(second, bytes) && plainReplace(path, bytes) && f.exact; }));
        workload::keepHistory(false);
        saveEdited(910 + r % 2, saveUnkept);
        workload::keepHistory(true);

        // Add a user variable, then remove it again.
        c.variableNameBox->setText(QStringLiteral("bench_added"));
        c.variableValueBox->setText(QStringLiteral("1"));
        untilIdle();
        const int rows = c.userVarsView->topLevelItemCount();
        add.push_back(workload::timeMs([&] {
            c.addUserVarButton->click();
            untilIdle();
        }));
        f.exact = f.exact && window.isWindowModified() && c.userVarsView->topLevelItemCount() == rows + 1;
        QTreeWidgetItem *added = nullptr;
        for (int i : {0, rows})
            if (QTreeWidgetItem *row = c.userVarsView->topLevelItem(i); row && row->text(0) == u"bench_added")
                added = row;
        if (!added) {
            f.exact = false;
            break;
        }
        c.userVarsView->clearSelection();
        added->setSelected(true);
        untilIdle();
        remove.push_back(workload::timeMs([&] {
            c.removeUserVarButton->click();
            untilIdle();
        }));
        f.exact = f.exact && !window.isWindowModified() && c.userVarsView->topLevelItemCount() == rows;
    }
    f.textKey = workload::median(textKey);
    f.editorKey = workload::median(editorKey);
    f.rowEdit = rowEdit.empty() ? 0 : workload::median(rowEdit);
    f.save = workload::median(save);
    f.saveUnkept = workload::median(saveUnkept);
    f.plain = workload::median(plain);
    f.plainTwice = workload::median(plainTwice);
    f.add = add.empty() ? 0 : workload::median(add);
    f.remove = remove.empty() ? 0 : workload::median(remove);
    return f;
}

// The Logs tab shown for the first time in a window with the given number of logs.
double logsTabAt(int logs)
{
    Window w;
    if (!w.open(100, logs))
        return -1;
    return workload::timeMs([&] {
        w.tabs()->setCurrentIndex(1);
        untilIdle();
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const workload::PrivateUserFolders folders;
    QApplication app(argc, argv);
    workload::useProgramSettings();

    const int sizes[] = {100, 10000, 100000, 300000};
    std::vector<Figures> figures;
    bool exact = true;
    std::printf("%8s %10s %10s %10s %10s %10s %10s %10s %10s %10s  (ms, medians of %d rounds)\n", "vars", "text key",
                "editor key", "row edit", "Ctrl+S", "plain x2", "no history", "plain", "add", "remove", Rounds);
    for (int size : sizes) {
        const Figures f = measureAt(size);
        figures.push_back(f);
        exact = exact && f.exact;
        std::printf("%8d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f%s\n", size, f.textKey,
                    f.editorKey, f.rowEdit, f.save, f.plainTwice, f.saveUnkept, f.plain, f.add, f.remove,
                    f.exact ? "" : "  MARK WRONG");
        std::fflush(stdout);
    }

    std::vector<double> fewLogs, manyLogs;
    for (int r = 0; r < Rounds; ++r) {
        fewLogs.push_back(logsTabAt(100));
        manyLogs.push_back(logsTabAt(30000));
        exact = exact && fewLogs.back() >= 0 && manyLogs.back() >= 0;
    }
    const double logsFew = workload::median(fewLogs), logsMany = workload::median(manyLogs);
    std::printf("Logs tab shown: %.3f ms with 100 logs, %.3f ms with 30,000\n", logsFew, logsMany);

    const Figures &small = figures[0], &large = figures[2];
    struct Check {
        const char *what;
        double ratio, bound;
    };
    const Check checks[] = {
        {"text-box key at 100,000 / at 100", large.textKey / small.textKey, 2.0},
        {"editor key at 100,000 / at 100", large.editorKey / small.editorKey, 2.0},
        {"row edit at 100,000 / at 100", large.rowEdit / small.rowEdit, 2.0},
        {"Ctrl+S at 100,000 / two plain replaces", large.save / large.plainTwice, 4.0},
        {"no history: Ctrl+S / plain replace", large.saveUnkept / large.plain, 4.0},
        {"Logs tab 30,000 / 100", logsMany / logsFew, 2.0},
    };
    bool pass = exact;
    for (const Check &check : checks) {
        const bool ok = check.ratio <= check.bound;
        pass = pass && ok;
        std::printf("%-36s %7.2f (at most %.2f)  %s\n", check.what, check.ratio, check.bound, ok ? "PASS" : "FAIL");
    }
    std::printf("at 100,000: Ctrl+S with the history / one plain replace %.2f (reported)\n", large.save / large.plain);
    std::printf("at 100,000: text-box key %.2f ms, editor key %.2f ms, row edit %.2f ms (reported; 16 ms aimed at)\n",
                large.textKey, large.editorKey, large.rowEdit);
    if (!exact)
        std::printf("the modified mark did not follow an edit, or a save or list edit did not do its work\n");
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
