#include "platform/warning_box.h"

#include <QMessageBox>

namespace {
WarningBoxSink& Sink()
{
    static WarningBoxSink sink;
    return sink;
}
}  // namespace

void ShowWarningBox(QWidget* owner, const QString& title, const QString& text)
{
    if (Sink()) {
        Sink()(title, text);
        return;
    }
    QMessageBox::warning(owner, title, text, QMessageBox::Ok);
}

WarningBoxSink SetWarningBoxSink(WarningBoxSink sink)
{
    WarningBoxSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
