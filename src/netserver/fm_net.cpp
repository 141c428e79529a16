/*
 * Holds the global window pointer, which starts null, and names each window "fmNet".
 */
#include "netserver/fm_net.h"

TfmNet* fmNet = nullptr;

TfmNet::TfmNet() { setObjectName(QStringLiteral("fmNet")); }
