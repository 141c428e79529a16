#include "platform/deferred_modal.h"

#include <QCoreApplication>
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

void ShowWaiting()
{
    Deferred& s = State();
    s.scheduled = false;
    if (s.showing)
        return;  // the loop below picks it up when the box on screen closes
    s.showing = true;
    while (!s.waiting.empty()) {
        const std::function<void()> show = std::move(s.waiting.front());
        s.waiting.pop_front();
        show();
    }
    s.showing = false;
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
