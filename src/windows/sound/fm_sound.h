#pragma once
// The sound service window: holds the sound player and its volume limit for the whole run
// and shows in its labels what the player reports; a service person loads the active
// ghost's library by hand and chooses the volume limit here.
#include "attraction/sound_player.h"
#include "widgets/form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

class TfmSound : public TForm, public SoundPlayerReport {
    Q_OBJECT
public:
    TfmSound();

    void FormCreate() override;
    void StoreSettings() override;

    SoundSettings Settings;
    SoundPlayer Player{Settings};

    void Button1Click();
    // RadioButton1Click .. RadioButton4Click: the limit 100, 80, 60 or 40.
    void RadioButtonClick(qint32 valueMax);
    // Checks the radio button of Value_Max; any other value leaves them as they are.
    void ShowValueMax();

    QPushButton* Button1 = nullptr;
    QLabel* Lbl1 = nullptr;
    QLabel* Lbl2 = nullptr;
    QLabel* Lbl3 = nullptr;
    QLabel* Lbl4 = nullptr;
    QLabel* Lbl5 = nullptr;
    QLabel* Lbl6 = nullptr;
    QLabel* Lbl9 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button2 = nullptr;  // no handler: a click does nothing
    QSlider* Left_Scroll = nullptr;  // nothing reads, moves or handles the two track bars
    QSlider* Right_Scroll = nullptr;

    // What the player reports, shown in the labels.
    void LibraryPathChosen(const QString& path) override;
    void GhostSoundChosen(const ActiveGhostState& ghost) override;
    void GhostLibraryLoaded(LibraryLoad result, qint32 waveCount) override;
    void LevelsSet(quint16 left, quint16 right) override;

protected:
    void FormShow() override;
};

extern TfmSound* fmSound;
