/*
 * Shows the engine's output as it arrives without letting a flood of it block the window. Bytes
 * gather in m_received; showReceived, called by a single-shot timer, a note or the run's end, has
 * takeReceived decode them and cut them into lines in m_waiting, then showWaiting passes one chunk
 * to showLines, which writes it to the view. While lines wait, the timer starts again.
 * m_waitingCharacters has to change with every change of m_waiting. A run goes from runStarted
 * through appendOutput to runEnded; runStarted disables the page button, so setPageAvailable comes
 * later.
 */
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

// The name comes with a leading space, ready to follow the number: where signal 9 is called
// Killed, the state reads "Ended by signal 9 (Killed)". Without a name the number stands alone.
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

// Control characters would reach the fonts as characters none of them has,
// each looked for in every font of the system: shown as U+FFFD instead. Line
// ends are the view's own; carriage returns go.
void replaceControls(QString &text)
{
    // kept never runs ahead of i, so the text can be rewritten in place: "a\r\nb" shrinks from
    // four characters to three.
    QChar *chars = text.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = chars[i].unicode();
        if (c == u'\r')
            continue;
        chars[kept++] = c < 0x20 && c != u'\t' && c != u'\n' ? QChar(QChar::ReplacementCharacter) : chars[i];
    }
    text.truncate(kept);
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
    m_view->setAccessibleName(QStringLiteral("Engine output"));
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
    m_chunkTimer.setSingleShot(true);
    connect(&m_chunkTimer, &QTimer::timeout, this, [this] { showReceived(false); });
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &EngineWindow::tick);
}

// Part seconds are cut: 3,723,900 ms are 3723 s, which gives 1 hour, 3723 / 60 % 60 = 2 minutes
// and 3 seconds, "1:02:03". Minutes are padded to two digits only once there are hours.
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
    m_received.clear();
    m_pending.clear();
    m_waiting.clear();
    m_waitingCharacters = 0;
    m_viewOutrun = false;
    m_ended = false;
    m_chunkTimer.stop();
    // A run that ended inside a character would otherwise spoil the first character of this one.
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

// Starts the timer only when it is idle, so a steady stream cannot keep putting the display off.
// With 20 ms gone since the last chunk it waits 30 ms more; after 50 ms, or before the first
// chunk, it does not wait.
void EngineWindow::appendOutput(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_received += bytes;
    // Output after a quiet spell shows at once; a flood waits for the next period.
    if (!m_chunkTimer.isActive())
        m_chunkTimer.start(m_sinceShown.isValid() ? qMax<qint64>(0, ChunkIntervalMs - m_sinceShown.elapsed()) : 0);
}

void EngineWindow::showReceived(bool lastLine)
{
    m_chunkTimer.stop();
    m_sinceShown.start();
    takeReceived(lastLine);
    showWaiting();
    // A flood's lines catch up a chunk a period; once the run is over, as fast
    // as the window allows.
    if (!m_waiting.empty())
        m_chunkTimer.start(m_ended ? 0 : ChunkIntervalMs);
}

void EngineWindow::takeReceived(bool lastLine)
{
    // The decoder keeps a character cut between two reads; bytes that are not
    // UTF-8 become replacement characters.
    QString text = m_pending + m_decoder.decode(m_received);
    m_received.clear();
    if (lastLine)
        text += m_decoder.decode(QByteArray());
    // What is shown ends at the last line break. A line that never ends goes in
    // pieces of MaxLineLength; the run's end ends the last one.
    qsizetype end = text.lastIndexOf(QLatin1Char('\n')) + 1;
    m_linesReceived += QStringView(text).first(end).count(QLatin1Char('\n'));
    const qsizetype rest = text.size() - end;
    // With 2500 characters after the last line break, a running engine gets two whole pieces shown
    // and 452 characters stay in m_pending. At the run's end the division rounds up to three, so
    // nothing stays behind.
    const qsizetype pieces = lastLine ? (rest + MaxLineLength - 1) / MaxLineLength : rest / MaxLineLength;
    m_linesReceived += pieces;
    end = qMin(text.size(), end + pieces * MaxLineLength);
    m_pending = text.sliced(end);
    if (end == 0)
        return;

    // Only the newest lines that the view keeps and that fit wait for it, from
    // the last one back, each long line in pieces counted from its start.
    std::vector<QString> newest;
    qsizetype characters = 0;
    // The newest line is taken in any case. For the others the strict comparison leaves room for
    // the line break counted with each, so the total stays within MaxWaitingCharacters.
    const auto fits = [&](qsizetype length) {
        return newest.empty() || (newest.size() < size_t(MaxLines) && characters + length < MaxWaitingCharacters);
    };
    qsizetype stop = text.at(end - 1) == QLatin1Char('\n') ? end - 1 : end;
    for (bool more = true; more;) {
        // Zero needs its own case: with a position of -1, lastIndexOf would search from the end of
        // the text.
        const qsizetype start = stop == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), stop - 1) + 1;
        // Begins at the last piece: a line of 2500 characters gives offsets 2048, 1024 and 0, the
        // first with 452 characters. The - 1 keeps a line of exactly 1024 in one piece.
        for (qsizetype piece = start + qMax<qsizetype>(0, stop - start - 1) / MaxLineLength * MaxLineLength;
             more && piece >= start; piece -= MaxLineLength) {
            const qsizetype length = qMin<qsizetype>(MaxLineLength, stop - piece);
            more = fits(length);
            if (more) {
                newest.push_back(text.sliced(piece, length));
                characters += length + 1;
            }
        }
        more = more && start > 0;
        stop = start - 1;
    }
    if (newest.size() == size_t(MaxLines)) {
        // Every line waiting or in the view would be pushed out by these.
        m_waiting.clear();
        m_waitingCharacters = 0;
        m_viewOutrun = true;
    }
    // newest was gathered from the end, so reading it backwards restores the order of arrival.
    for (auto line = newest.rbegin(); line != newest.rend(); ++line)
        m_waiting.push_back(std::move(*line));
    m_waitingCharacters += characters;
    // The oldest lines make way until both limits hold; each is counted with its line break, as
    // when it was added.
    while (m_waiting.size() > size_t(MaxLines) || m_waitingCharacters > MaxWaitingCharacters) {
        m_waitingCharacters -= m_waiting.front().size() + 1;
        m_waiting.pop_front();
    }
}

// Takes the oldest line whatever its length, then more while the total with line breaks stays
// within MaxChunkCharacters: of lines with 79 characters, 409 go at a time (409 * 80 = 32720).
void EngineWindow::showWaiting()
{
    QStringList lines;
    qsizetype characters = 0;
    while (!m_waiting.empty() && (lines.isEmpty() || characters + m_waiting.front().size() < MaxChunkCharacters)) {
        characters += m_waiting.front().size() + 1;
        lines.append(std::move(m_waiting.front()));
        m_waiting.pop_front();
    }
    m_waitingCharacters -= characters;
    showLines(lines);
}

void EngineWindow::showLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QString shown = lines.join(QLatin1Char('\n'));
    replaceControls(shown);
    // The bar is read before the text changes, because new lines move its maximum.
    QScrollBar *bar = m_view->verticalScrollBar();
    // The view follows the end unless the reader has scrolled up.
    const bool follow = !m_view->isVisible() || bar->value() == bar->maximum();
    if (m_viewOutrun || lines.size() >= MaxLines)
        m_view->setPlainText(shown);
    else
        m_view->appendPlainText(shown);
    m_viewOutrun = false;
    if (m_linesReceived > MaxLines) {
        // blockCount is what the view holds at this moment, so the first number can grow while
        // later chunks arrive.
        m_dropped->setText(QStringLiteral("Older lines were dropped: the last %1 of %2 lines are shown.")
                               .arg(QLocale().toString(m_view->blockCount()), QLocale().toString(m_linesReceived)));
        m_dropped->show();
    }
    if (follow)
        bar->setValue(bar->maximum());
}

void EngineWindow::runEnded(End end, int code)
{
    // Set before showReceived, which then lets the remaining chunks follow without the pause of
    // ChunkIntervalMs.
    m_ended = true;
    showReceived(true);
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
    // Below whatever the engine printed before it.
    takeReceived(false);
    ++m_linesReceived;
    m_waiting.push_back(line);
    m_waitingCharacters += line.size() + 1;
    // takeReceived left at most MaxLines waiting and one was added, so removing one is enough.
    if (m_waiting.size() > size_t(MaxLines)) {
        m_waitingCharacters -= m_waiting.front().size() + 1;
        m_waiting.pop_front();
    }
    showReceived(false);
}

void EngineWindow::present()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    QScrollBar *bar = m_view->verticalScrollBar();
    // With the bar at its end, showLines follows new output again.
    bar->setValue(bar->maximum());
}

QString EngineWindow::stateText() const { return m_state->text(); }

// isHidden asks about the label itself; isVisible would also be false while the whole window is
// closed.
QString EngineWindow::droppedText() const { return m_dropped->isHidden() ? QString() : m_dropped->text(); }
