/*
 * Builds the sound service window and relays what the sound player reports into its labels. The
 * window owns Settings and a SoundPlayer built on them, and registers itself as the player's
 * report target. LibraryPathChosen, GhostSoundChosen, GhostLibraryLoaded and LevelsSet each
 * rewrite labels when the player calls them. The volume limit goes from a radio click into
 * Settings.Value_Max and back to the checked button through ShowValueMax. FormCreate loads that
 * limit and StoreSettings saves it.
 */
#include "windows/sound/fm_sound.h"

#include "platform/guard.h"
#include "widgets/close_on_escape.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

TfmSound* fmSound = nullptr;

namespace {
// The label is sized to its first caption; later text goes through ShowText so the label resizes
// again.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    auto* widget = new QLabel(caption, parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(x, y);
    widget->adjustSize();
    return widget;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& box)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(box);
    return button;
}

// Each radio is 60 x 17 at x 8; only its top varies.
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, int top)
{
    auto* radio = new QRadioButton(QString::fromLatin1(caption), parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setGeometry(8, top, 60, 17);
    return radio;
}

// A vertical 22 x 154 bar with range 0 to 100, starting at 0.
QSlider* MakeTrackBar(QWidget* parent, const char* name, int left)
{
    auto* bar = new QSlider(Qt::Vertical, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(left, 10, 22, 154);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setInvertedAppearance(true);  // position 0 at the top
    return bar;
}

// Resizing after setText lets a longer text, such as a full library path, widen the label instead
// of being cut off.
void ShowText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}
}  // namespace

TfmSound::TfmSound()
{
    setObjectName(QStringLiteral("fmSound"));
    MarkAsChildWindow();
    setWindowTitle(QStringLiteral("fmSound"));
    resize(586, 401);
    // The font uses a fixed pixel size of 11, not a point size, so its size does not depend on the
    // screen's DPI.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    Button1 = MakeButton(this, "Button1", QStringLiteral("Грузим библу"), QRect(24, 40, 100, 25));
    Lbl1 = MakeLabel(this, "Lbl1", QStringLiteral("Имя библы:"), 24, 72);
    Lbl2 = MakeLabel(this, "Lbl2", QStringLiteral("Звуков"), 24, 88);
    Lbl3 = MakeLabel(this, "Lbl3", QStringLiteral("Тип звука"), 24, 104);
    Lbl4 = MakeLabel(this, "Lbl4", QStringLiteral("Номер звука"), 24, 120);
    Lbl5 = MakeLabel(this, "Lbl5", QStringLiteral("Специальность"), 24, 136);
    Lbl6 = MakeLabel(this, "Lbl6", QStringLiteral("Эффект"), 24, 152);
    Lbl9 = MakeLabel(this, "Lbl9", QStringLiteral("Ошибка"), 24, 168);

    GroupBox1 = new QGroupBox(QStringLiteral(" Макс. громкость "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 208, 113, 153);
    RadioButton1 = MakeRadio(GroupBox1, "RadioButton1", "100", 24);
    RadioButton2 = MakeRadio(GroupBox1, "RadioButton2", "80", 48);
    RadioButton3 = MakeRadio(GroupBox1, "RadioButton3", "60", 72);
    RadioButton4 = MakeRadio(GroupBox1, "RadioButton4", "40", 96);

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Label1"), 144, 216);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Label2"), 144, 232);
    Button2 = MakeButton(this, "Button2", QStringLiteral("тест плей"), QRect(312, 272, 75, 25));
    Left_Scroll = MakeTrackBar(this, "Left_Scroll", 482);
    Right_Scroll = MakeTrackBar(this, "Right_Scroll", 532);
    // Makes this window the receiver of the player's reports; Player was already constructed from
    // Settings as a member.
    Player.SetReport(this);

    // The library loads only on this click, through a guarded slot.
    connect(Button1, &QPushButton::clicked, this, GuardedSlot(this, &TfmSound::Button1Click));
    // Closed through its frame; Escape does the same where there is no frame to close.
    CloseOnEscape(this, [this] { close(); });
    // Pairs each radio with its limit; valueMax is copied into each lambda so every button reports
    // its own number.
    const std::pair<QRadioButton*, qint32> limits[] = {
        {RadioButton1, 100}, {RadioButton2, 80}, {RadioButton3, 60}, {RadioButton4, 40}};
    for (const auto& [radio, limit] : limits) {
        const qint32 valueMax = limit;
        connect(radio, &QRadioButton::clicked, this, GuardedSlot([this, valueMax] { RadioButtonClick(valueMax); }));
    }
}

void TfmSound::FormCreate()
{
    // Without a ghost window the player reads fields of its own.
    Player.SetActiveGhost(fmGhost ? &fmGhost->Active : nullptr);
    // Loads the stored limit; FormShow shows it.
    Settings.LoadValueMax();
}

void TfmSound::StoreSettings() { Settings.SaveValueMax(); }

void TfmSound::FormShow()
{
    // Moved to the top-left corner on every show. The player's effect timer is stopped before the
    // limit is redrawn.
    move(0, 0);
    Player.Timer_Effect.stop();
    ShowValueMax();
}

void TfmSound::Button1Click() { Player.LoadGhostLibrary(); }

void TfmSound::RadioButtonClick(qint32 valueMax)
{
    // Stores the clicked limit, then redraws so the radio group matches Settings.
    Settings.Value_Max = valueMax;
    ShowValueMax();
}

void TfmSound::ShowValueMax()
{
    // Checking one of the group unchecks the other three.
    switch (Settings.Value_Max) {
    case 100:
        RadioButton1->setChecked(true);
        break;
    case 80:
        RadioButton2->setChecked(true);
        break;
    case 60:
        RadioButton3->setChecked(true);
        break;
    case 40:
        RadioButton4->setChecked(true);
        break;
    default:
        break;
    }
}

void TfmSound::LibraryPathChosen(const QString& path) { ShowText(Lbl1, path); }

// Writes the special and sound numbers. Effects 0, 1 and 2 each map to a fixed text giving left
// and right levels; any other effect leaves Lbl6's previous text. A kind of 0 gets one text and
// any other value the second.
void TfmSound::GhostSoundChosen(const ActiveGhostState& ghost)
{
    ShowText(Lbl5, QStringLiteral("Специальность: ") + QString::number(ghost.ActiveSpecial));
    ShowText(Lbl4, QStringLiteral("Номер звука: ") + QString::number(ghost.ActiveSoundNumber));
    switch (ghost.ActiveSoundEffect) {
    case 0:
        ShowText(Lbl6, QStringLiteral("Эффект: 0: L:50   R:50"));
        break;
    case 1:
        ShowText(Lbl6, QStringLiteral("Эффект: 1: L:50   R:0"));
        break;
    case 2:
        ShowText(Lbl6, QStringLiteral("Эффект: 2: L:0    R:50"));
        break;
    default:
        break;
    }
    ShowText(Lbl3,
             ghost.ActiveSoundKind == 0 ? QStringLiteral("Тип звука: Длинный") : QStringLiteral("Тип звука: Короткий"));
}

void TfmSound::GhostLibraryLoaded(LibraryLoad result, qint32 waveCount)
{
    // Each load outcome writes its own message to Lbl9.
    switch (result) {
    case LibraryLoad::Ok:
        ShowText(Lbl9, QStringLiteral("Библа: ОК"));
        break;
    case LibraryLoad::Damaged:
        ShowText(Lbl9, QStringLiteral("Ошибка: Библа кривая"));
        break;
    case LibraryLoad::Missing:
        ShowText(Lbl9, QStringLiteral("Ошибка: Библы нет"));
        break;
    }
    // The wave count is written after every outcome, including a failed load.
    ShowText(Lbl2, QStringLiteral("Звуков в Библе: ") + QString::number(waveCount));
}

void TfmSound::LevelsSet(quint16 left, quint16 right)
{
    // The raw levels are shown against 65535, the largest quint16 value.
    ShowText(Label1, QStringLiteral("L: %1 (max: 65535)").arg(left));
    ShowText(Label2, QStringLiteral("R: %1 (max: 65535)").arg(right));
}
