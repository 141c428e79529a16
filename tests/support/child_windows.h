#pragma once
// The program's eight windows over a temporary settings store, for the child-window
// tests: values can be stored before the windows are created, the cursor is placed by
// the test, and the texts are those of the chosen language.
#include "app/program_windows.h"
#include "platform/cursor.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "widgets/form.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"

#include <QTimer>
#include <functional>
#include <memory>

class ChildWindows {
public:
    explicit ChildWindows(const std::function<void(TempHive&)>& prepare = {})
    {
        if (prepare)
            prepare(hive);
        windows = std::make_unique<ProgramWindows>(ProgramWindows::Standard());
        windows->CreateAll();
        fmMain->move(300, 10);
    }
    ~ChildWindows()
    {
        OverrideCursorPos(std::nullopt);
        windows.reset();
    }
    ChildWindows(const ChildWindows&) = delete;
    ChildWindows& operator=(const ChildWindows&) = delete;

    // Ends the program's windows now, writing their settings.
    void End() { windows->DestroyAll(); }

    void UseLanguage(int languare);

    TempHive hive;
    ErrorBoxRecorder errors;
    std::unique_ptr<ProgramWindows> windows;
};

// Runs body while the window is shown modally, then closes it.
inline void WhileModal(TForm* window, const std::function<void()>& body)
{
    QTimer::singleShot(0, window, [window, body] {
        body();
        window->close();
    });
    window->ShowModal();
}
