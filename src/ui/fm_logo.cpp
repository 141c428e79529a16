#include "ui/fm_logo.h"

TfmLogo* fmLogo = nullptr;

TfmLogo::TfmLogo()
{
    setObjectName(QStringLiteral("fmLogo"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(400, 300);
}
