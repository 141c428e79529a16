#pragma once
// Every entry point from the event loop (click, timer tick, socket event, create and
// destroy handler) runs through Guarded: an exception is reported in the standard
// error box and the program goes on. Socket, listener and timer callbacks run through
// GuardedCallback: their box comes after the callback has returned (deferred_modal.h).
#include "platform/app_error.h"
#include "platform/deferred_modal.h"
#include "platform/error_box.h"

#include <exception>
#include <utility>

template <class Handler>
void Guarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const AppError& error) {
        ShowErrorBox(error.Message());
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

template <class Handler>
void GuardedCallback(Handler&& handler)
{
    CallbackScope scope;
    Guarded(std::forward<Handler>(handler));
}
