/*
 * Runs one application-wide event filter that swallows Escape presses coming from a held key. The
 * filter remembers the timestamp of the last Escape release. A press counts as a repeat when Qt
 * flags it so, or when it carries that same timestamp.
 */
#include "platform/held_escape.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {
class HeldEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        if (type == QEvent::KeyRelease) {
            // The release is let through, but its time is kept for a press that may follow with
            // the same timestamp.
            lastRelease_ = key->timestamp();
            return QObject::eventFilter(watched, event);
        }
        // Timestamp 0 is an event made up without the server's clock (CurrentTime).
        const bool repeat = key->isAutoRepeat() || (key->timestamp() != 0 && key->timestamp() == lastRelease_);
        if (!repeat)
            return QObject::eventFilter(watched, event);
        // An accepted override keeps the press from the shortcuts; the press itself goes
        // nowhere.
        event->accept();
        return true;
    }

private:
    quint64 lastRelease_ = 0;
};
}  // namespace

void IgnoreHeldEscape()
{
    static QPointer<HeldEscapeFilter> filter;
    // The QPointer goes null when the application that owns the filter is destroyed, so a later
    // application gets a filter again. With no application, nothing is installed.
    if (filter || !QCoreApplication::instance())
        return;
    filter = new HeldEscapeFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
