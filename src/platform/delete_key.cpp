#include "platform/delete_key.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace {
struct DeleteKeyState {
    bool toggled = false;
    bool down = false;
};

DeleteKeyState& State()
{
    static DeleteKeyState state;
    return state;
}

class DeleteKeyWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // A key event reaches the window first and then each widget it passes through:
        // count it at the window only.
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && receiver->isWindowType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && !key->isAutoRepeat()) {
                if (type == QEvent::KeyPress) {
                    State().toggled = !State().toggled;
                    State().down = true;
                } else {
                    State().down = false;
                }
            }
        } else if (type == QEvent::ApplicationDeactivate) {
            // The release may go to another program's window.
            State().down = false;
        }
        return false;
    }
};
}  // namespace

void WatchDeleteKey()
{
    static QPointer<DeleteKeyWatch> watch;
    // Any application with windows will do: the watch needs no widgets.
    QCoreApplication* app = QCoreApplication::instance();
    if (watch || !app)
        return;
    watch = new DeleteKeyWatch(app);
    app->installEventFilter(watch);
}

bool DeleteKeyToggled() { return State().toggled; }
bool DeleteKeyDown() { return State().down; }
void ResetDeleteKeyState() { State() = {}; }
