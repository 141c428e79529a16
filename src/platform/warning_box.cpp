/*
 * Shows a warning box at once, or defers it when called inside a callback. When a sink is
 * installed, the sink receives the title and text and no box is shown.
 */
#include "platform/warning_box.h"

#include "platform/deferred_modal.h"
#include "platform/held_escape.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
WarningBoxSink& Sink()
{
    static WarningBoxSink sink;
    return sink;
}
}  // namespace

void ShowWarningBox(QWidget* owner, const QString& title, const QString& text)
{
    // The deferred call runs this function again later. The QPointer drops the box if the owner
    // window is destroyed in the meantime.
    if (DeferIfInsideCallback([owner = QPointer<QWidget>(owner), title, text] {
            if (owner)
                ShowWarningBox(owner, title, text);
        }))
        return;
    if (Sink()) {
        Sink()(title, text);
        return;
    }
    IgnoreHeldEscape();
    QMessageBox::warning(owner, title, text, QMessageBox::Ok);
}

WarningBoxSink SetWarningBoxSink(WarningBoxSink sink)
{
    // Returns the sink it replaces, so a test can put the earlier one back when it finishes.
    WarningBoxSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
