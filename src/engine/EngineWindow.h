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
    // A line that never ends is shown in pieces of this many characters: the
    // view lays out every visible line whole.
    static constexpr int MaxLineLength = 1024;
    // The newest lines of a chunk that fit in this many characters go into the
    // view: the view's cost grows with the characters put into it.
    static constexpr int MaxChunkCharacters = 128 * 1024;
    // Output reaches the view at most this often: a flood costs one update a
    // period, of no more lines than the view keeps.
    static constexpr int ChunkIntervalMs = 50;

    enum class End { Exited, Signalled, Stopped };

    explicit EngineWindow(QWidget *parent = nullptr);

    // A new run: the old text goes, the clock starts, Stop is offered.
    void runStarted();
    // Bytes as the engine wrote them; only complete lines are shown until the run
    // ends. They reach the view in chunks, every ChunkIntervalMs. Control
    // characters other than tab are shown as U+FFFD.
    void appendOutput(const QByteArray &bytes);
    // True when every line received so far is in the view.
    bool caughtUp() const { return m_received.isEmpty(); }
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
    // What arrived since the last chunk goes into the view; with the run's end,
    // also a last line without its line break.
    void showReceived(bool lastLine);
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
    QTimer m_chunkTimer;
    QElapsedTimer m_sinceShown;
    qint64 m_linesReceived = 0;
    QElapsedTimer m_clock;
    QTimer m_ticker;
};
