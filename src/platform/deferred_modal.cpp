#include "platform/deferred_modal.h"

#include "platform/guard.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <deque>

namespace {
constexpr size_t kMaxWaiting = 16;

struct Deferred {
    int callbackDepth = 0;
    bool scheduled = false;
    bool showing = false;
    std::deque<std::function<void()>> waiting;
};

Deferred& State()
{
    static Deferred state;
    return state;
}

void Schedule();

void ShowWaiting()
{
    Deferred& s = State();
    s.scheduled = false;
    if (s.showing)
        return;  // the loop below picks it up when the box on screen closes
    s.showing = true;
    // However the box or window on screen ends, the next one waiting gets its turn;
    // should the loop itself be left early, a later turn of the event loop goes on.
    auto next = qScopeGuard([&s] {
        s.showing = false;
        if (!s.waiting.empty())
            Schedule();
    });
    while (!s.waiting.empty()) {
        const std::function<void()> show = std::move(s.waiting.front());
        s.waiting.pop_front();
        // A failure inside a show is reported like any other and ends that show only.
        Guarded(show);
    }
}

void Schedule()
{
    Deferred& s = State();
    if (s.scheduled || !QCoreApplication::instance())
        return;
    s.scheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &ShowWaiting, Qt::QueuedConnection);
}
}  // namespace

CallbackScope::CallbackScope() { ++State().callbackDepth; }

CallbackScope::~CallbackScope() { --State().callbackDepth; }

bool InsideCallback() { return State().callbackDepth > 0; }

bool DeferIfInsideCallback(std::function<void()> show)
{
    Deferred& s = State();
    if (!InsideCallback())
        return false;
    if (s.waiting.size() < kMaxWaiting)
        s.waiting.push_back(std::move(show));
    if (!s.showing)
        Schedule();
    return true;
}

int WaitingModals() { return int(State().waiting.size()); }
