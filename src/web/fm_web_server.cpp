/*
 * Defines the global window pointer, which is null until assigned, and builds a frameless window
 * of fixed 790 x 520 size.
 */
#include "web/fm_web_server.h"

TfmWebServer* fmWebServer = nullptr;

TfmWebServer::TfmWebServer()
{
    setObjectName(QStringLiteral("fmWebServer"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(790, 520);
}
