#pragma once
// Creates the program's eight windows in their fixed order and destroys them in the
// reverse order at the end; each create and destroy handler runs guarded, so an
// error is shown and the rest carries on.
#include <QString>
#include <functional>
#include <vector>

class QTimer;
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

    // Stores what changed in the windows' settings since the last save, without waiting
    // for the disk; skipped while the last one is still being written.
    void StoreChanges();
    // Stores the windows' settings now and waits for the disk (the desktop's request to
    // save before the session ends).
    void StoreAll();
    // From now on, changes are stored a second after they are made at the latest, and an
    // end of the process that skips the orderly end (exit() after the display is lost)
    // still stores the run's settings.
    void KeepChangesStored();

private:
    // Stores the settings of the windows still alive, as the end does, when the process
    // ends without DestroyAll.
    static void StoreSettingsAtExit();

    std::vector<WindowSlot> slots_;
    std::vector<TForm*> created_;
    QTimer* storeTimer_ = nullptr;
};
