#include "engine/EngineWindow.h"

#include "platform/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <cstring>
#endif

namespace {

QString signalName(int number)
{
#ifdef Q_OS_UNIX
    if (const char *name = ::strsignal(number))
        return QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(name));
#else
    Q_UNUSED(number);
#endif
    return QString();
}

} // namespace

EngineWindow::EngineWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEngine"));
    setWindowTitle(QStringLiteral("Scorekeep"));

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblEngineState"));
    m_dropped = new QLabel(this);
    m_dropped->setObjectName(QStringLiteral("lblEngineDropped"));
    m_dropped->hide();

    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("txtEngineOutput"));
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setMaximumBlockCount(MaxLines);
    m_view->setFont(fonts::named(fonts::Courier, 9));
    m_view->setUndoRedoEnabled(false);

    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("cmdEngineStop"));
    m_stop->setEnabled(false);
    m_page = new QPushButton(QStringLiteral("Open Statistics Page"), this);
    m_page->setObjectName(QStringLiteral("cmdEnginePage"));
    m_page->setEnabled(false);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("cmdEngineClose"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_stop);
    buttons->addWidget(m_page);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addWidget(m_dropped);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    // Room for a line of the engine's messages and a screenful of them.
    const QFontMetrics metrics(m_view->font());
    resize(metrics.horizontalAdvance(QLatin1Char('M')) * 100, metrics.lineSpacing() * 30);

    connect(m_stop, &QPushButton::clicked, this, &EngineWindow::stopClicked);
    connect(m_page, &QPushButton::clicked, this, &EngineWindow::pageClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(0);
    connect(&m_showTimer, &QTimer::timeout, this, &EngineWindow::showQueuedLines);
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &EngineWindow::tick);
}

QString EngineWindow::elapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString secondsText = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(secondsText);
    return QStringLiteral("%1:%2").arg(minutes).arg(secondsText);
}

void EngineWindow::runStarted()
{
    m_view->clear();
    m_pending.clear();
    m_queue.clear();
    m_showTimer.stop();
    m_decoder.resetState();
    m_linesReceived = 0;
    m_dropped->hide();
    m_page->setEnabled(false);
    m_stop->setEnabled(true);
    m_clock.start();
    m_ticker.start();
    tick();
}

void EngineWindow::tick() { m_state->setText(QStringLiteral("Running for ") + elapsedText(m_clock.elapsed())); }

void EngineWindow::appendOutput(const QByteArray &bytes)
{
    // The decoder keeps a character cut between two reads; bytes that are not
    // UTF-8 become replacement characters.
    m_pending += m_decoder.decode(bytes);
    const qsizetype lastBreak = m_pending.lastIndexOf(QLatin1Char('\n'));
    if (lastBreak >= 0) {
        queueLines(m_pending.left(lastBreak));
        m_pending.remove(0, lastBreak + 1);
    }
    while (m_pending.size() > MaxLineLength) {
        queueLines(m_pending.left(MaxLineLength));
        m_pending.remove(0, MaxLineLength);
    }
}

void EngineWindow::queueLines(const QString &text)
{
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    const QStringList received = lines.split(QLatin1Char('\n'));
    m_linesReceived += received.size();
    m_queue += received;
    if (m_queue.size() > MaxLines)
        m_queue.erase(m_queue.begin(), m_queue.end() - MaxLines);
    if (!m_showTimer.isActive())
        m_showTimer.start();
}

void EngineWindow::showQueuedLines()
{
    const qsizetype count = qMin<qsizetype>(m_queue.size(), LinesPerTurn);
    if (count == 0)
        return;
    const QString lines = m_queue.mid(0, count).join(QLatin1Char('\n'));
    m_queue.erase(m_queue.begin(), m_queue.begin() + count);
    QScrollBar *bar = m_view->verticalScrollBar();
    // The view follows the end unless the reader has scrolled up.
    const bool follow = !m_view->isVisible() || bar->value() == bar->maximum();
    m_view->appendPlainText(lines);
    if (m_linesReceived > MaxLines) {
        m_dropped->setText(QStringLiteral("Older lines were dropped: the last %1 of %2 lines are shown.")
                               .arg(QLocale().toString(MaxLines), QLocale().toString(m_linesReceived)));
        m_dropped->show();
    }
    if (follow)
        bar->setValue(bar->maximum());
    if (!m_queue.isEmpty())
        m_showTimer.start();
}

void EngineWindow::runEnded(End end, int code)
{
    m_pending += m_decoder.decode(QByteArray());
    if (!m_pending.isEmpty()) {
        queueLines(m_pending);
        m_pending.clear();
    }
    // A short tail shows at once; a long one goes on arriving a few hundred lines a turn.
    if (m_queue.size() <= LinesPerTurn)
        showQueuedLines();
    m_ticker.stop();
    m_stop->setEnabled(false);
    const QString elapsed = elapsedText(m_clock.elapsed());
    switch (end) {
    case End::Exited:
        if (code == 0)
            m_state->setText(QStringLiteral("Finished after %1 (exit code 0)").arg(elapsed));
        else
            m_state->setText(QStringLiteral("Ended with exit code %1 after %2").arg(code).arg(elapsed));
        break;
    case End::Signalled:
        m_state->setText(QStringLiteral("Ended by signal %1%2 after %3").arg(code).arg(signalName(code), elapsed));
        break;
    case End::Stopped:
        m_state->setText(QStringLiteral("Stopped"));
        break;
    }
}

void EngineWindow::setPageAvailable(bool available) { m_page->setEnabled(available); }

void EngineWindow::appendNote(const QString &line)
{
    queueLines(line);
    if (m_queue.size() <= LinesPerTurn)
        showQueuedLines();
}

void EngineWindow::present()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    QScrollBar *bar = m_view->verticalScrollBar();
    bar->setValue(bar->maximum());
}

QString EngineWindow::stateText() const { return m_state->text(); }

QString EngineWindow::droppedText() const { return m_dropped->isHidden() ? QString() : m_dropped->text(); }
