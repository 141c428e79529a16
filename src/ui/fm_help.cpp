/*
 * The text table is refilled for fmLogo's current language, then applied with the current running
 * states of the attraction and the web server. A missing web-server window counts as not running.
 * fmLogo and fmMain must already exist.
 */
#include "ui/fm_help.h"

#include "ui/fm_ghost.h"
#include "ui/fm_logo.h"
#include "ui/fm_main.h"
#include "ui/language_apply.h"
#include "ui/text_blocks.h"
#include "web/fm_web_server.h"

TfmHelp* fmHelp = nullptr;

TfmHelp::TfmHelp() { setObjectName(QStringLiteral("fmHelp")); }

void TfmHelp::ApplyLanguage()
{
    FillTextsForLanguage(Texts, fmLogo->Languare);
    const bool attractionRunning = fmMain->AttractionRunning;
    const bool webRunning = fmWebServer && fmWebServer->WebRunning;
    ApplyLanguageBindings(LanguageBindings(Texts, attractionRunning, webRunning),
                          LanguageWindows{fmMain, fmWebServer, fmGhost});
}
