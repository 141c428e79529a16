#pragma once
// What the main window asks of the sound player: load the system sound library and
// play one of its waves (the test sounds).
#include <QtGlobal>

class SystemSounds {
public:
    virtual ~SystemSounds() = default;
    virtual void LoadSystemLibrary() = 0;
    virtual void PlaySystemSound(qint32 index) = 0;
    // How many waves the loaded library holds (the presentation plays only those).
    virtual int SystemWaveCount() const = 0;
};
