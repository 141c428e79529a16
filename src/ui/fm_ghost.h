#pragma once
// The ghost window: holds the roster for the whole run and is the ghost settings window.
#include "attraction/ghost_roster.h"
#include "ui/form.h"

class QLineEdit;

class TfmGhost : public TForm, public GhostRoster {
    Q_OBJECT
public:
    TfmGhost();

    void FormCreate() override;
    void FormDestroy() override;

    QLineEdit* Edit_Ghost_Num = nullptr;
};

extern TfmGhost* fmGhost;
