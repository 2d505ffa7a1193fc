#include "mainwindow/InterruptedSave.h"

#include "config/FileReplacing.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"

#include <QDir>

namespace interruptedsave {

bool settle(const QString &path)
{
    if (!filereplacing::saveWasInterrupted(path))
        return true;
    const QString file = QDir::toNativeSeparators(path);
    const QString kept = QDir::toNativeSeparators(filereplacing::keptCopyPath(path));
    const QString text = QStringLiteral("A save of %1 was cut off while it wrote the file; the file may be "
                                        "incomplete.\n\nIts content from before that save is kept in %2.\n\n"
                                        "Restore Previous writes that content back into the file and opens it.\n"
                                        "Keep Current opens the file as it is now.")
                             .arg(file, kept);
    const QStringList choices{QStringLiteral("Restore Previous"), QStringLiteral("Keep Current")};
    const int restore = 0, keep = 1;
    if (platform::Platform::get().choiceBox(nullptr, QStringLiteral("Interrupted Save"), text,
                                            platform::MsgIcon::Exclamation, choices, restore, keep)
        != restore) {
        filereplacing::forgetInterruptedSave(path);
        return true;
    }
    QString reason;
    if (filereplacing::restoreKeptCopy(path, &reason))
        return true;
    platform::Platform::get().messageBox(
        nullptr, programinfo::title(),
        QStringLiteral("The previous content could not be written back into %1:\n\n%2\n\nIt is still kept in %3.")
            .arg(file, reason, kept),
        platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    return false;
}

} // namespace interruptedsave
