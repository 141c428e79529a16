/*
 * Each recorder swaps its collecting lambda into the platform sink when built and puts the earlier
 * sink back when destroyed, so recorders can nest.
 */
#include "support/recorders.h"

ErrorBoxRecorder::ErrorBoxRecorder()
{
    previous_ = SetErrorBoxSink([this](const QString& message) { messages << message; });
}

ErrorBoxRecorder::~ErrorBoxRecorder() { SetErrorBoxSink(std::move(previous_)); }

ShellRecorder::ShellRecorder()
{
    previousOpen_ = SetShellOpenSink([this](const QString& target) { opened << target; });
    previousBeep_ = SetBeepSink([this] { ++beeps; });
}

ShellRecorder::~ShellRecorder()
{
    SetShellOpenSink(std::move(previousOpen_));
    SetBeepSink(std::move(previousBeep_));
}
