/*
 * Decides how to go on when a save of the configuration file was cut off, before that file is
 * opened. ConfigFile reports the interruption and whether the earlier content can be put back;
 * settle() asks at most one question about it and calls keepCurrent() or restorePrevious() to
 * match. True lets the caller open the file, and false comes only from a restore that failed.
 */
#include "mainwindow/InterruptedSave.h"

#include "config/ConfigFile.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"

#include <QDir>

namespace interruptedsave {

bool settle(const QString &path, QWidget *parent)
{
    const ConfigFile config(path);
    const ConfigFile::Interruption found = config.interruption();
    if (!found.interrupted)
        return true;
    const QString file = QDir::toNativeSeparators(path);
    const QString cut = QStringLiteral("A save of %1 was cut off while it wrote the file; the file may be "
                                       "incomplete.")
                            .arg(file);
    platform::Platform &desktop = platform::Platform::get();
    // With a single button there is nothing to choose, so the answer is not looked at.
    if (!found.restorable) {
        // Never restored: it is not the content that save kept.
        desktop.choiceBox(parent, QStringLiteral("Interrupted Save"),
                          cut
                              + QStringLiteral("\n\nIts content from before that save cannot be restored: %1\n\n"
                                               "Keep Current opens the file as it is now.")
                                    .arg(found.refusal),
                          platform::MsgIcon::Exclamation, {QStringLiteral("Keep Current")}, 0, 0);
        config.keepCurrent();
        return true;
    }
    const QString kept = QDir::toNativeSeparators(found.keptPath);
    QString text = cut + QStringLiteral("\n\nIts content from before that save is kept in %1.").arg(kept);
    if (found.changedSince)
        text += QStringLiteral("\n\nThe file is not as that save left it: it has changed since, or the save had "
                               "written it whole.");
    text += QStringLiteral("\n\nRestore Previous writes that content back into the file and opens it.\n"
                           "Keep Current opens the file as it is now.");
    const QStringList choices{QStringLiteral("Restore Previous"), QStringLiteral("Keep Current")};
    // Positions in choices; they must change together with its order.
    const int restore = 0, keep = 1;
    // For a file that has changed since, both index arguments are keep, so neither points at
    // overwriting newer content. Any answer but restore keeps the file.
    if (desktop.choiceBox(parent, QStringLiteral("Interrupted Save"), text, platform::MsgIcon::Exclamation, choices,
                          found.changedSince ? keep : restore, keep)
        != restore) {
        config.keepCurrent();
        return true;
    }
    // Filled by a failed restore and shown in the box below.
    QString reason;
    if (config.restorePrevious(&reason))
        return true;
    desktop.messageBox(
        parent, programinfo::title(),
        QStringLiteral("The previous content could not be written back into %1:\n\n%2\n\nIt is still kept in %3.")
            .arg(file, reason, kept),
        platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    return false;
}

} // namespace interruptedsave
