/*
 * Routes opening a target and the beep to a replaceable sink when one is set, else to the desktop;
 * each setter hands back the sink it replaces, so a caller can restore it.
 */
#include "platform/shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
ShellOpenSink& OpenSink()
{
    static ShellOpenSink sink;
    return sink;
}
std::function<void()>& BeepSinkRef()
{
    static std::function<void()> sink;
    return sink;
}
}  // namespace

void ShellOpen(const QString& target)
{
    if (OpenSink()) {
        OpenSink()(target);
        return;
    }
    // Text with "://" goes through as a URL; anything else is a path, made absolute against the
    // working folder.
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target)
                                                            : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    QDesktopServices::openUrl(url);
}

ShellOpenSink SetShellOpenSink(ShellOpenSink sink)
{
    ShellOpenSink previous = std::move(OpenSink());
    OpenSink() = std::move(sink);
    return previous;
}

void Beep()
{
    if (BeepSinkRef())
        BeepSinkRef()();
    else
        QApplication::beep();
}

std::function<void()> SetBeepSink(std::function<void()> sink)
{
    auto previous = std::move(BeepSinkRef());
    BeepSinkRef() = std::move(sink);
    return previous;
}
