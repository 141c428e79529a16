/*
 * Fills the text table for the chosen language, then writes captions into the main, web access and
 * ghost settings windows. The attraction and web running states are passed along so the texts that
 * depend on them match what is running.
 */
#include "windows/help/fm_help.h"

#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"
#include "windows/text/language_apply.h"
#include "windows/text/text_blocks.h"
#include "windows/web/fm_web_server.h"

TfmHelp* fmHelp = nullptr;

QString Text(int id) { return fmHelp ? fmHelp->Texts[id] : QString(); }

TfmHelp::TfmHelp() { setObjectName(QStringLiteral("fmHelp")); }

void TfmHelp::ApplyLanguage()
{
    FillTextsForLanguage(Texts, fmLogo->Languare);
    const bool attractionRunning = fmMain->AttractionRunning;
    // The web window may not exist yet; if so, the web counts as not running.
    const bool webRunning = fmWebServer && fmWebServer->WebRunning;
    ApplyLanguageBindings(LanguageBindings(Texts, attractionRunning, webRunning),
                          LanguageWindows{fmMain, fmWebServer, fmGhost});
}
