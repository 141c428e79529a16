/*
 * Creates the empty settings window: frameless and fixed at 790 x 520.
 */
#include "ui/fm_nastr.h"

TfmNastr* fmNastr = nullptr;

TfmNastr::TfmNastr()
{
    setObjectName(QStringLiteral("fmNastr"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(790, 520);
}
