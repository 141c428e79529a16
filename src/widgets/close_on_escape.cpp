#include "widgets/close_on_escape.h"

#include "platform/guard.h"
#include "platform/held_escape.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void CloseOnEscape(QWidget* window, std::function<void()> closeHandler)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setObjectName(QStringLiteral("EscapeClose"));
    escape->setContext(Qt::WindowShortcut);
    // Only a press closes: a held Escape's repeats would close the window behind a box.
    IgnoreHeldEscape();
    QObject::connect(escape, &QShortcut::activated, window, [handler = std::move(closeHandler)] { Guarded(handler); });
}
