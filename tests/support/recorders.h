#pragma once
// Recorders that stand in for the error box and the desktop while a test runs.
#include <QString>
#include <QStringList>

#include "platform/error_box.h"
#include "platform/shell.h"

// Collects every message of the standard error box while it lives.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder();
    ~ErrorBoxRecorder();
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    QStringList messages;

private:
    ErrorBoxSink previous_;
};

// Collects what the program asks the desktop to open, and beeps.
class ShellRecorder {
public:
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    QStringList opened;
    int beeps = 0;

private:
    ShellOpenSink previousOpen_;
    std::function<void()> previousBeep_;
};
