#pragma once

#include "config/IniDocument.h"
#include "files/KeptCopy.h"
#include "files/WholeRead.h"

#include <QByteArray>
#include <QString>

#include <functional>

// One configuration file's life, below any window: its load, what the program
// knows of it since, what a cut-off save left, and the save. The window and the
// command line share it.
class ConfigFile {
public:
    explicit ConfigFile(QString path);

    const QString &path() const { return m_path; }

    // The largest file read, far beyond any real one.
    static constexpr qint64 LargestFile = files::LargestFile;

    enum class Loaded { Read, Missing, TooLarge, Unreadable };
    struct Load {
        Loaded status = Loaded::Read;
        IniDocument document; // empty unless Read
        QString reason;       // TooLarge, Unreadable
    };
    // Reads the file whole, once. A file read, missing or unreadable becomes the
    // content the program knows (unreadable as empty); one too large changes nothing.
    Load load();
    // The file's bytes as last loaded or saved.
    const QByteArray &knownBytes() const { return m_knownBytes; }
    bool knownMissing() const { return m_knownMissing; }
    // The file's bytes now; empty when it cannot be read.
    QByteArray bytesOnDisk() const;

    // An in-place save of this file that was cut off: the facts of the question.
    using Interruption = files::Interruption;
    Interruption interruption() const { return files::interruptedSave(m_path); }
    // Writes the content that save kept back into the file; false with the reason.
    bool restorePrevious(QString *error) const { return files::restoreKeptCopy(m_path, error); }
    // The file stays as it is; what that save kept goes.
    void keepCurrent() const { files::forgetInterruptedSave(m_path); }

    enum class Outcome { Saved, SavedInPlace, Unchanged, Changed, Missing, Failed, Busy };
    struct Saving {
        Outcome outcome = Outcome::Failed;
        QString reason;    // for Failed and Busy, in the system's words where it has them
        QString utf8Cause; // the character that turned the file into UTF-8, if one did
        // Why the content a replace dropped is not in the history; the save went on.
        QString unkeptReason;
        bool saved() const { return outcome == Outcome::Saved || outcome == Outcome::SavedInPlace; }
    };
    // Where the window's save and a script's edit part.
    enum class Rewrite {
        Always,      // the file written whole, also as it already is, and anew when it is gone
        ChangesOnly, // nothing written when the fill leaves every byte (Unchanged) or the file is gone (Missing)
    };
    // One save, holding the file's lock while it reads the file, compares it with
    // the known bytes, fills the document as read and replaces the file; again
    // when another program wrote it in between. When the file is not what is
    // known, the lock is let go and changed() is asked with the bytes on disk:
    // true saves over the file as it is then, false ends with Changed and
    // writes nothing. The content each replace drops is kept in the history first.
    Saving save(const std::function<void(IniDocument &)> &fill,
                const std::function<bool(const QByteArray &onDisk)> &changed, Rewrite rewrite = Rewrite::Always);

private:
    QString m_path;
    QByteArray m_knownBytes;
    bool m_knownMissing = false;
};
