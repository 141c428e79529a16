#include "platform/error_box.h"

#include "platform/deferred_modal.h"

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
    if (DeferIfInsideCallback([message] { ShowErrorBox(message); }))
        return;
    if (Sink()) {
        Sink()(message);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

ErrorBoxSink SetErrorBoxSink(ErrorBoxSink sink)
{
    ErrorBoxSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void ShowNotice(const QString& message)
{
    if (Sink()) {
        Sink()(message);
        return;
    }
    std::fprintf(stderr, "tarquell: %s\n", message.toLocal8Bit().constData());
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Shown once the message loop runs, so that a notice at start-up does not stop it.
    QTimer::singleShot(0, app, [message] {
        auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), message,
                                    QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
}
