/*
 * Loads one configuration file whole and saves it again without silently dropping what another
 * program wrote meanwhile. The load and each successful save record the bytes last seen in
 * m_knownBytes and m_knownMissing, and the next save compares the file with them. A save is a loop
 * of lock, read, compare, fill and replace that starts over when the content on disk is not what
 * it may overwrite. The fill works on the file as just read, not on the document that the load
 * returned.
 */
#include "config/ConfigFile.h"

#include "config/SaveHistory.h"
#include "files/ReplaceFile.h"

#include <new>
#include <optional>

ConfigFile::ConfigFile(QString path) : m_path(std::move(path)) {}

ConfigFile::Load ConfigFile::load()
{
    Load loaded;
    QByteArray bytes;
    try {
        switch (files::readWhole(m_path, LargestFile, &bytes, &loaded.reason)) {
        case files::Read::Ok:
            loaded.document = IniDocument::fromBytes(bytes);
            break;
        case files::Read::Missing:
            loaded.status = Loaded::Missing;
            break;
        // Returning here skips the update of the known content, so a later save still compares
        // with what was known before.
        case files::Read::TooLarge:
            loaded.status = Loaded::TooLarge;
            return loaded;
        case files::Read::NotRegular:
        case files::Read::Failed:
            loaded.status = Loaded::Unreadable;
            break;
        }
    } catch (const std::bad_alloc &) {
        // Memory can run out in the read or in the parse, so whatever the document holds is
        // dropped for an empty one. The known content stays as it was.
        loaded.status = Loaded::TooLarge;
        loaded.reason = QStringLiteral("There is not enough memory to read the file.");
        loaded.document = IniDocument();
        return loaded;
    }
    // An unreadable file also gets here, with m_knownMissing false. If it can be read and has
    // content at the next save, it counts as changed and the user is asked.
    m_knownBytes = bytes;
    m_knownMissing = loaded.status == Loaded::Missing;
    return loaded;
}

namespace {

// An empty file and a missing one both have empty bytes; the flag keeps them apart in the
// comparison.
struct Content {
    QByteArray bytes;
    bool missing = false;
    bool operator==(const Content &other) const { return missing == other.missing && bytes == other.bytes; }
};

} // namespace

QByteArray ConfigFile::bytesOnDisk() const
{
    QByteArray bytes;
    files::readWhole(m_path, LargestFile, &bytes, nullptr);
    return bytes;
}

ConfigFile::Saving ConfigFile::save(const std::function<void(IniDocument &)> &fill,
                                    const std::function<bool(const QByteArray &onDisk)> &changed, Rewrite rewrite)
{
    Saving saving;
    const auto fail = [&saving](Outcome outcome, const QString &reason) {
        saving.outcome = outcome;
        saving.reason = reason;
        return saving;
    };
    // The content the user agreed to save over, once asked.
    std::optional<Content> accepted;
    try {
        for (;;) {
            // The lock belongs to one pass: each turn of the loop takes a new one.
            files::SaveLock lock;
            QString why;
            // Only Busy ends the save here. Any other answer goes on, with the reason handed to
            // the lock.
            if (files::lockSaves(m_path, &lock, &why) == files::Locking::Busy)
                return fail(Outcome::Busy, why);
            lock.setUnheldReason(why);

            Content now;
            QString reason;
            switch (files::readWhole(m_path, LargestFile, &now.bytes, &reason)) {
            case files::Read::Ok:
                break;
            case files::Read::Missing:
                now.missing = true;
                break;
            case files::Read::TooLarge:
            case files::Read::NotRegular:
            case files::Read::Failed:
                return fail(Outcome::Failed, reason);
            }
            if (now.missing && rewrite == Rewrite::ChangesOnly)
                return fail(Outcome::Missing, QString());
            // A file that is gone holds no edits of another program to lose.
            const Content known{m_knownBytes, m_knownMissing};
            // If A is known and the user accepts B, but C is on disk by the next pass, the
            // question is asked again for C. An acceptance covers exactly the bytes that were
            // shown.
            if (!now.missing && !(now == known) && !(accepted && now == *accepted)) {
                lock = files::SaveLock(); // nobody waits while the user decides
                if (!changed(now.bytes))
                    return fail(Outcome::Changed, QString());
                // The next pass locks and reads afresh, since the file was open to other programs
                // while the question stood.
                accepted = now;
                continue;
            }

            // The fill clears the sections first, which drops any index of them.
            IniDocument document =
                now.missing ? IniDocument() : IniDocument::fromBytes(now.bytes, IniDocument::Indexing::AtFirstLookup);
            fill(document);
            const QByteArray bytes = document.toBytes();
            if (rewrite == Rewrite::ChangesOnly && bytes == now.bytes) {
                // These may be bytes the user has just accepted in place of the known ones, so
                // they are recorded even though nothing is written.
                m_knownBytes = bytes;
                m_knownMissing = false;
                saving.outcome = Outcome::Unchanged;
                return saving;
            }
            // An earlier version to go back to; the save goes on without it.
            QString unkept;
            // Assigned anew on each pass that gets here, so a reason from an earlier pass does not
            // survive a retry.
            saving.unkeptReason =
                !now.missing && !savehistory::keepBeforeReplace(m_path, now.bytes, &unkept) ? unkept : QString();
            // The content this pass read goes along with the replace, which can then answer
            // Changed when the file holds something else by now.
            files::Expected expected;
            expected.bytes = now.bytes;
            expected.missing = now.missing;
            const files::Result result = files::replaceLocked(m_path, bytes, &expected, lock, &reason);
            switch (result) {
            case files::Result::Replaced:
            case files::Result::WrittenInPlace:
                m_knownBytes = bytes;
                m_knownMissing = false;
                saving.outcome = result == files::Result::WrittenInPlace ? Outcome::SavedInPlace : Outcome::Saved;
                saving.utf8Cause = document.utf8Cause();
                return saving;
            case files::Result::Busy:
                return fail(Outcome::Busy, reason);
            case files::Result::Failed:
                return fail(Outcome::Failed, reason);
            case files::Result::Changed:
                // Written by a program that takes no lock, after the read here: read again.
                break;
            }
        }
    } catch (const std::bad_alloc &) {
        return fail(Outcome::Failed, QStringLiteral("There is not enough memory to save the file."));
    }
}
