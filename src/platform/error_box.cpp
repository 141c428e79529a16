#include "platform/error_box.h"

#include <QApplication>
#include <QMessageBox>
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
