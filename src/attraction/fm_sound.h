#pragma once
// The sound service window: holds the sound player for the whole run and shows in its
// labels what the player did last.
#include "attraction/sound_player.h"
#include "ui/form.h"

class QLabel;

class TfmSound : public TForm, public SoundPlayer {
    Q_OBJECT
public:
    TfmSound();

    void FormCreate() override;
    void FormDestroy() override;

    QLabel* Lbl1 = nullptr;
    QLabel* Lbl2 = nullptr;
    QLabel* Lbl3 = nullptr;
    QLabel* Lbl4 = nullptr;
    QLabel* Lbl5 = nullptr;
    QLabel* Lbl6 = nullptr;
    QLabel* Lbl9 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    QLabel* LabelFor(SoundLabel label) const;

protected:
    void LabelChanged(SoundLabel label, const QString& text) override;
};

extern TfmSound* fmSound;
