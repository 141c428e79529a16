#include "ui/fm_help.h"

TfmHelp* fmHelp = nullptr;

TfmHelp::TfmHelp() { setObjectName(QStringLiteral("fmHelp")); }
