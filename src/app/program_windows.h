#pragma once
// Creates the program's eight windows in their fixed order and destroys them in the
// reverse order at the end; each create and destroy handler runs guarded, so an
// error is shown and the rest carries on.
#include <QString>
#include <functional>
#include <vector>

class TForm;

struct WindowSlot {
    QString name;
    std::function<TForm*()> construct;      // builds the window, hidden, without its create handler
    std::function<void(TForm*)> setGlobal;  // sets the window's global variable
};

class ProgramWindows {
public:
    explicit ProgramWindows(std::vector<WindowSlot> windowSlots) : slots_(std::move(windowSlots)) {}
    ~ProgramWindows() { DestroyAll(); }

    // fmMain, fmHelp, fmLogo, fmGhost, fmWebServer, fmNet, fmSound, fmNastr.
    static std::vector<WindowSlot> Standard();

    void CreateAll();
    void DestroyAll();

private:
    std::vector<WindowSlot> slots_;
    std::vector<TForm*> created_;
};
