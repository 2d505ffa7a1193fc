#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

#include <deque>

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
    // A line that never ends is shown in pieces of this many characters: the
    // view lays out every visible line whole.
    static constexpr int MaxLineLength = 1024;
    // Of a flood, only the newest lines that fit in this many characters wait
    // for the view: its cost grows with the characters put into it.
    static constexpr int MaxWaitingCharacters = 256 * 1024;
    // At most this many of them go into the view at a time: the window waits
    // meanwhile.
    static constexpr int MaxChunkCharacters = 32 * 1024;
    // Output reaches the view at most this often while the engine runs: a flood
    // costs one chunk a period. After the run the rest follows chunk by chunk.
    static constexpr int ChunkIntervalMs = 50;

    enum class End { Exited, Signalled, Stopped };

    explicit EngineWindow(QWidget *parent = nullptr);

    // A new run: the old text goes, the clock starts, Stop is offered.
    void runStarted();
    // Bytes as the engine wrote them; only complete lines are shown until the run
    // ends. They reach the view in order, in chunks, every ChunkIntervalMs; of a
    // flood only the lines the view keeps. Control characters other than tab are
    // shown as U+FFFD.
    void appendOutput(const QByteArray &bytes);
    // True when every line received so far is in the view.
    bool caughtUp() const { return m_received.isEmpty() && m_waiting.empty(); }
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
    // What arrived since the last chunk joins the lines waiting for the view;
    // with the run's end, also a last line without its line break. Then the
    // next chunk of them goes into the view.
    void showReceived(bool lastLine);
    void takeReceived(bool lastLine);
    void showWaiting();
    void showLines(const QStringList &lines);
    void tick();

    QPlainTextEdit *m_view;
    QLabel *m_state;
    QLabel *m_dropped;
    QPushButton *m_stop;
    QPushButton *m_page;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    // Bytes not yet decoded.
    QByteArray m_received;
    // The start of a line whose end has not arrived yet.
    QString m_pending;
    // Lines (or pieces of long ones) on their way into the view, oldest first;
    // never more than it keeps, nor than MaxWaitingCharacters.
    std::deque<QString> m_waiting;
    qsizetype m_waitingCharacters = 0;
    // The view holds only lines that the waiting ones push out.
    bool m_viewOutrun = false;
    bool m_ended = false;
    QTimer m_chunkTimer;
    QElapsedTimer m_sinceShown;
    qint64 m_linesReceived = 0;
    QElapsedTimer m_clock;
    QTimer m_ticker;
};
