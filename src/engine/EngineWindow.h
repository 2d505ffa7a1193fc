#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The engine's window where the engine has none of its own: what it prints, how
// long it has run and how it ended. Closing the window only hides it.
class EngineWindow : public QWidget {
    Q_OBJECT
public:
    // The view keeps this many of the last lines.
    static constexpr int MaxLines = 10000;
    // A line that never ends is shown in pieces of this many characters.
    static constexpr int MaxLineLength = 64 * 1024;
    // Lines put into the view in one turn of the event loop.
    static constexpr int LinesPerTurn = 500;

    enum class End { Exited, Signalled, Stopped };

    explicit EngineWindow(QWidget *parent = nullptr);

    // A new run: the old text goes, the clock starts, Stop is offered.
    void runStarted();
    // Bytes as the engine wrote them; only complete lines are shown until the run ends.
    // They reach the view a few hundred lines per turn of the event loop.
    void appendOutput(const QByteArray &bytes);
    // True when every line received so far is in the view.
    bool caughtUp() const { return m_queue.isEmpty(); }
    // code is the exit code, or the signal number for End::Signalled.
    void runEnded(End end, int code);
    // Offered after a run that ended well.
    void setPageAvailable(bool available);
    // A line of the program's own below the engine's output.
    void appendNote(const QString &line);
    // Shown, raised and given the focus.
    void present();

    QPlainTextEdit *outputView() const { return m_view; }
    QString stateText() const;
    QString droppedText() const;
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *pageButton() const { return m_page; }

    // "0:14", "12:05", "1:02:03".
    static QString elapsedText(qint64 milliseconds);

signals:
    void stopClicked();
    void pageClicked();

private:
    void queueLines(const QString &text);
    void showQueuedLines();
    void tick();

    QPlainTextEdit *m_view;
    QLabel *m_state;
    QLabel *m_dropped;
    QPushButton *m_stop;
    QPushButton *m_page;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    // The start of a line whose end has not arrived yet.
    QString m_pending;
    // Complete lines not yet in the view; never more than the view keeps, so a
    // flood of output costs no more than the lines that will be seen.
    QStringList m_queue;
    QTimer m_showTimer;
    qint64 m_linesReceived = 0;
    QElapsedTimer m_clock;
    QTimer m_ticker;
};
