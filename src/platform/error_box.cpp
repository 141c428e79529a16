#include "platform/error_box.h"

#include "platform/deferred_modal.h"
#include "platform/held_escape.h"
#include "platform/termination_signals.h"

#include <syslog.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {
ErrorBoxSink& Sink()
{
    static ErrorBoxSink sink;
    return sink;
}
}  // namespace

void ShowErrorBox(const QString& message)
{
    const QByteArray text = message.toLocal8Bit();
    // Not deferred either: the message loop that would show it later is ending.
    if (TerminationSignalled() && !Sink()) {
        std::fprintf(stderr, "tarquell: %s\n", text.constData());
        // Where a journal collects the log, the session's end is recorded there too.
        syslog(LOG_USER | LOG_ERR, "%s", text.constData());
        return;
    }
    if (DeferIfInsideCallback([message] { ShowErrorBox(message); }))
        return;
    if (Sink()) {
        Sink()(message);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        IgnoreHeldEscape();
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
        return;
    }
    std::fprintf(stderr, "%s\n", text.constData());
}

ErrorBoxSink SetErrorBoxSink(ErrorBoxSink sink)
{
    ErrorBoxSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

namespace {
// A notice raised while the program starts is shown once its windows are up and no
// modal window (the splash) is, above them: shown earlier it would end up behind them.
void ShowNoticeBox(const QString& message, int triesLeft)
{
    bool windowsUp = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        windowsUp = windowsUp || (w->isVisible() && !qobject_cast<QMessageBox*>(w));
    if ((!windowsUp || QApplication::activeModalWidget()) && triesLeft > 0) {
        QTimer::singleShot(200, qApp, [message, triesLeft] { ShowNoticeBox(message, triesLeft - 1); });
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setModal(false);
    IgnoreHeldEscape();
    box->show();
    box->raise();
}
}  // namespace

void ShowNotice(const QString& message)
{
    if (Sink()) {
        Sink()(message);
        return;
    }
    std::fprintf(stderr, "tarquell: %s\n", message.toLocal8Bit().constData());
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QTimer::singleShot(500, qApp, [message] { ShowNoticeBox(message, 50); });
}
