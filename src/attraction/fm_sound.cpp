/*
 * Builds the sound window's nine labels at fixed positions and routes the player's label updates
 * to them by SoundLabel. FormCreate calls SetActiveGhost with fmGhost, then LoadValueMax;
 * FormDestroy calls SaveValueMax.
 */
#include "attraction/fm_sound.h"

#include <QLabel>

#include "ui/fm_ghost.h"

TfmSound* fmSound = nullptr;

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, SoundLabel label, int x, int y)
{
    // Each label starts with the player's design caption for it, before any update arrives.
    auto* widget = new QLabel(SoundPlayer::DesignCaption(label), parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(x, y);
    return widget;
}
}  // namespace

TfmSound::TfmSound()
{
    setObjectName(QStringLiteral("fmSound"));
    setWindowTitle(QStringLiteral("fmSound"));
    resize(586, 401);
    Lbl1 = MakeLabel(this, "Lbl1", SoundLabel::Lbl1, 24, 72);
    Lbl2 = MakeLabel(this, "Lbl2", SoundLabel::Lbl2, 24, 88);
    Lbl3 = MakeLabel(this, "Lbl3", SoundLabel::Lbl3, 24, 104);
    Lbl4 = MakeLabel(this, "Lbl4", SoundLabel::Lbl4, 24, 120);
    Lbl5 = MakeLabel(this, "Lbl5", SoundLabel::Lbl5, 24, 136);
    Lbl6 = MakeLabel(this, "Lbl6", SoundLabel::Lbl6, 24, 152);
    Lbl9 = MakeLabel(this, "Lbl9", SoundLabel::Lbl9, 24, 168);
    Label1 = MakeLabel(this, "Label1", SoundLabel::Label1, 144, 216);
    Label2 = MakeLabel(this, "Label2", SoundLabel::Label2, 144, 232);
}

void TfmSound::FormCreate()
{
    SetActiveGhost(fmGhost);
    LoadValueMax();
}

void TfmSound::FormDestroy() { SaveValueMax(); }

QLabel* TfmSound::LabelFor(SoundLabel label) const
{
    switch (label) {
    case SoundLabel::Lbl1: return Lbl1;
    case SoundLabel::Lbl2: return Lbl2;
    case SoundLabel::Lbl3: return Lbl3;
    case SoundLabel::Lbl4: return Lbl4;
    case SoundLabel::Lbl5: return Lbl5;
    case SoundLabel::Lbl6: return Lbl6;
    case SoundLabel::Lbl9: return Lbl9;
    case SoundLabel::Label1: return Label1;
    case SoundLabel::Label2: return Label2;
    }
    // Reached only for a SoundLabel value outside the nine listed.
    return nullptr;
}

void TfmSound::LabelChanged(SoundLabel label, const QString& text)
{
    QLabel* widget = LabelFor(label);
    widget->setText(text);
    // The labels sit in no layout, so each one is resized here to fit its new text.
    widget->adjustSize();
}
