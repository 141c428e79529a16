/*
 * Builds a frameless 790 x 520 window with a ghost-number field. Its roster is loaded when the
 * form is created and saved only when the form is destroyed.
 */
#include "ui/fm_ghost.h"

#include <QLineEdit>

TfmGhost* fmGhost = nullptr;

TfmGhost::TfmGhost()
{
    setObjectName(QStringLiteral("fmGhost"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(790, 520);
    Edit_Ghost_Num = new QLineEdit(this);
    Edit_Ghost_Num->setObjectName(QStringLiteral("Edit_Ghost_Num"));
}

void TfmGhost::FormCreate()
{
    LoadRoster();
    // Each creation starts with an empty edited record and an empty number field.
    EditGhost = TGhostRecord{};
    Edit_Ghost_Num->clear();
}

void TfmGhost::FormDestroy() { SaveRoster(); }
