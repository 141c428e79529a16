#include "ui/fm_main.h"

#include "attraction/fm_sound.h"
#include "netserver/fm_net.h"
#include "platform/registry.h"
#include "platform/registry_keys.h"
#include "ui/fm_ghost.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QCloseEvent>

TfmMain* fmMain = nullptr;
QImage* ButtonFace = nullptr;

TfmMain::TfmMain()
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Tarquell"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(800, 600);

    for (QWidget** panel : {&Panel_Ghost_1, &Panel_Ghost_2, &Panel_Ghost_3, &Panel_Ghost_4}) {
        *panel = new QWidget(this);
        (*panel)->hide();
    }
    Panel_Ghost_1->setObjectName(QStringLiteral("Panel_Ghost_1"));
    Panel_Ghost_2->setObjectName(QStringLiteral("Panel_Ghost_2"));
    Panel_Ghost_3->setObjectName(QStringLiteral("Panel_Ghost_3"));
    Panel_Ghost_4->setObjectName(QStringLiteral("Panel_Ghost_4"));
}

void TfmMain::FormCreate()
{
    LogoShown = false;
    PresentationTick = 0;

    Registry reg;  // the program's key exists from the first start on
    reg.OpenKey(ProgramKey, true);
    reg.CloseKey();

    AttractionRunning = false;
    GhostTick = 0;
    GhostEventAt = 0;

    if (!ButtonFace)
        ButtonFace = new QImage(164, 50, QImage::Format_ARGB32_Premultiplied);

    const int lefts[] = {45, 225, 420, 615};
    QWidget* panels[] = {Panel_Ghost_1, Panel_Ghost_2, Panel_Ghost_3, Panel_Ghost_4};
    for (int i = 0; i < 4; ++i) {
        panels[i]->hide();
        panels[i]->setGeometry(lefts[i], 152, 120, 120);
    }
}

void TfmMain::FormDestroy()
{
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    reg.CloseKey();
}

void TfmMain::FormShow()
{
    fmNet->hide();
    fmSound->hide();
    fmGhost->hide();
    SubFormOpen = false;
    move(CentredLeft(width()), 10);
    fmGhost->CurrentGhost = 1;
}

void TfmMain::Sb_CloseClick() { close(); }

void TfmMain::closeEvent(QCloseEvent* event)
{
    TForm::closeEvent(event);
    // Closing the main window, by any means, ends the program.
    QCoreApplication::quit();
}
