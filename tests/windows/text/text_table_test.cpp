// The text table's two language blocks and how the language reaches the three windows.
#include "app/program_windows.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "widgets/shape.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"
#include "windows/text/language_apply.h"
#include "windows/text/text_blocks.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <set>
#include <utility>
#include <vector>

namespace {
// Builds QStrings from UTF-8 literals so Cyrillic text and the typographic apostrophe compare
// exactly.
QString U(const char* text) { return QString::fromUtf8(text); }

// A fresh table filled for one language and holding nothing else.
TextTable Filled(qint32 languare)
{
    TextTable texts;
    FillTextsForLanguage(texts, languare);
    return texts;
}

// The English block leaves the ghost settings' "in use" caption and hint blank; the
// caption then shows its ":" alone.
bool BlankInEnglish(int id) { return id == 221 || id == 222; }
}  // namespace

TEST(TextTable, BothLanguagesFillTheSameIdsEachOnceAndWithText)
{
    const TextTable english = Filled(kLanguageEnglish);
    const TextTable russian = Filled(kLanguageRussian);
    for (const auto& [name, block] : {std::pair{"English", EnglishBlock()}, std::pair{"Russian", RussianBlock()}}) {
        std::set<int> named;
        for (const TextAssignment& a : block) {
            EXPECT_TRUE(a.id >= TextTable::kFirstId && a.id <= TextTable::kLastId) << name << " " << a.id;
            EXPECT_TRUE(named.insert(a.id).second) << name << " names " << a.id << " twice";
        }
        // Russian is measured against the English size too, so both blocks name the same number of
        // ids.
        EXPECT_EQ(named.size(), EnglishBlock().size()) << name;
    }
    int filled = 0;
    for (int id = TextTable::kFirstId; id <= TextTable::kLastId; ++id) {
        // An id is empty in English exactly when it is empty in Russian, except 221 and 222, which
        // are empty in English alone. For 221 the left side is false, so Russian must hold a text.
        EXPECT_EQ(english[id].isEmpty() && !BlankInEnglish(id), russian[id].isEmpty()) << id;
        filled += russian[id].isEmpty() ? 0 : 1;
        // Line breaks inside a text are LF CR, in this order.
        for (const QString& text : {english[id], russian[id]}) {
            // Every LF must start an LF CR pair and every CR must end one; a CR LF break would
            // count one of each and no pair, and fail.
            EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\n\r"))) << id;
            EXPECT_EQ(text.count(u'\r'), text.count(QStringLiteral("\n\r"))) << id;
        }
    }
    // Equal only if no Russian assignment is an empty text.
    EXPECT_EQ(size_t(filled), RussianBlock().size());
    // Characters that are easy to lose on the way.
    EXPECT_EQ(english[363].at(5), QChar(0x2019));
    // Id 253 must begin with the Latin letter C, not a Cyrillic look-alike.
    EXPECT_EQ(russian[253].at(0), QLatin1Char('C'));
}

// What the program reads at fixed ids: each state's two texts,
// the ghost window's words, the quick panels' words and the presentation's lines.
TEST(TextTable, EveryTextReadAtAFixedIdIsThereInBothLanguages)
{
    // Each pair is a state's stopped text followed by its running text.
    const std::pair<int, int> statePairs[] = {{196, 197}, {201, 202}, {209, 210}, {231, 232}, {264, 265}, {266, 267}};
    std::vector<int> single = {191, 229};
    for (int id = 311; id <= 320; ++id)  // specialties and what they do
        single.push_back(id);
    for (int id = 331; id <= 339; ++id)  // the sensors
        single.push_back(id);
    for (int id : {411, 412, 413, 414, 415, 421, 422, 423, 424, 425, 426})
        single.push_back(id);
    for (int id = 450; id <= 457; ++id)
        single.push_back(id);
    for (qint32 languare : {kLanguageEnglish, kLanguageRussian}) {
        const TextTable texts = Filled(languare);
        for (const auto& [stopped, running] : statePairs) {
            EXPECT_FALSE(texts[stopped].isEmpty()) << languare << " " << stopped;
            EXPECT_FALSE(texts[running].isEmpty()) << languare << " " << running;
            // The two texts of a state must differ, or a change of state would leave its hint as
            // it was.
            EXPECT_NE(texts[stopped], texts[running]) << languare << " " << stopped;
        }
        for (int id : single)
            EXPECT_FALSE(texts[id].isEmpty()) << languare << " " << id;
    }
    // The states read the way the lights show them.
    const TextTable english = Filled(kLanguageEnglish);
    for (int stopped : {196, 209})
        EXPECT_TRUE(english[stopped].contains(QStringLiteral("stopped"))) << stopped;
    EXPECT_EQ(english[201], U("Start"));
}

TEST(TextTable, OtherLanguageValuesFillNothing)
{
    TextTable texts;
    texts[203] = QStringLiteral("kept");
    // Neither -1, 2 nor 7 fills anything: the entry set by hand survives and an unset one stays
    // empty.
    for (qint32 languare : {-1, 2, 7})
        FillTextsForLanguage(texts, languare);
    EXPECT_EQ(texts[203], QStringLiteral("kept"));
    EXPECT_TRUE(texts[194].isEmpty());
}

namespace {
// Creates the standard windows over a temporary hive for each test; the helpers look controls up
// by object name.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { windows_.CreateAll(); }
    void TearDown() override { windows_.DestroyAll(); }

    static QWidget* Control(QWidget* window, const char* name)
    {
        QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
        // A missing control fails here by name, and the callers then return a marker text instead
        // of touching a null pointer.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QString Caption(QWidget* window, const char* name)
    {
        QWidget* control = Control(window, name);
        return control ? CaptionOf(control) : QStringLiteral("(no control)");
    }
    static QString Hint(QWidget* window, const char* name)
    {
        QWidget* control = Control(window, name);
        return control ? control->toolTip() : QStringLiteral("(no control)");
    }
    static quint32 Brush(const char* name)
    {
        auto* light = fmMain->findChild<TShape*>(QLatin1String(name));
        // 0xDEAD marks a missing light; none of the colours the tests expect equals it.
        return light ? light->BrushColor() : 0xDEAD;
    }

    TempHive hive_;
    ProgramWindows windows_{ProgramWindows::Standard()};
};
}  // namespace

TEST_F(LanguageTest, FirstApplicationInEnglishReachesAllThreeWindows)
{
    fmLogo->Languare = kLanguageEnglish;
    // ApplyLanguage takes Languare from the splash window and writes the texts into the main, web
    // server and ghost windows.
    fmHelp->ApplyLanguage();

    EXPECT_EQ(Caption(fmMain, "Lbl_Lang"), U("English"));
    EXPECT_EQ(Caption(fmMain, "Lbl_Ghost_1_Name_2"), U("Ghost 1"));
    EXPECT_EQ(Caption(fmMain, "Lbl_Test_Ghost_3"), U("Test"));
    EXPECT_EQ(Hint(fmMain, "Lbl_Test_Ghost_3"), U("Sound test"));
    EXPECT_EQ(Hint(fmMain, "Lbl_Ghost_8_Regime_Nastr"), U("Ghost\u2019s working time"));
    EXPECT_EQ(Hint(fmMain, "Lbl_Ghost_5_Volume_Nastr"), U("Volume of the ghost"));
    EXPECT_EQ(Hint(fmMain, "Sb_Close"), U("Exit"));
    EXPECT_EQ(Hint(fmMain, "Sb_Attraction_Show"), U("Run a Attraction"));
    EXPECT_EQ(Hint(fmMain, "Indicator_Attraction_Show"), U("Attraction is stopped"));
    // A stopped attraction shows this brush colour together with the stopped hint.
    EXPECT_EQ(Brush("Indicator_Attraction_Show"), 0xC08000u);
    EXPECT_EQ(Hint(fmMain, "Indicator_Web"), U("Web Server is stopped"));

    EXPECT_EQ(Caption(fmWebServer, "Cb_Web_User_01"), U("Ghost  1 [ON/OFF]"));
    EXPECT_EQ(Caption(fmWebServer, "Cb_Web_Admin_08"), U("Ghost  8 [ON/OFF]"));
    EXPECT_EQ(Caption(fmWebServer, "Cb_Web_Admin_50"), U("Attraction [ON/OFF]"));
    EXPECT_EQ(Caption(fmWebServer, "Lbl_User_Dostup_3"), U("Attraction:"));
    EXPECT_EQ(Hint(fmWebServer, "Edit_User_URL"),
              U("User URL:\n\r Который вы должны ввести в мобильный браузер для получения Веб доступа"));
    EXPECT_EQ(Caption(fmWebServer, "Lbl_Web_Connect"), U("Start"));
    EXPECT_EQ(Hint(fmWebServer, "Sb_Web_Connect"), U("Run a Web Server"));

    // With texts 221 and 222 blank in English, the caption keeps only its ':' and the hint is
    // empty.
    EXPECT_EQ(Caption(fmGhost, "Lbl_Ghost_ON"), U(":"));
    EXPECT_EQ(Hint(fmGhost, "Lbl_Ghost_ON"), QString());
    EXPECT_EQ(Caption(fmGhost, "GB_1"), U(" Паспорт призрака "));
    EXPECT_EQ(Caption(fmGhost, "GB_Special"), U(" Ghost\u2019s hobbies "));
    EXPECT_EQ(Hint(fmGhost, "Lbl_Ghost_Num"), U("Number of ghost:"));
    EXPECT_EQ(Hint(fmGhost, "Panel_Special_Dop_1"), U("Выбор датчика на который будет реагировать этот Призрак"));
}

TEST_F(LanguageTest, RunningStatesSurviveALanguageSwitch)
{
    fmLogo->Languare = kLanguageEnglish;
    fmHelp->ApplyLanguage();
    // Both are running before the switch, so the switch must pick the running texts and colours
    // rather than the stopped ones.
    fmMain->AttractionRunning = true;
    fmWebServer->WebRunning = true;
    // A click from English switches to Russian and applies the texts again.
    fmMain->Lbl_LangClick();

    EXPECT_EQ(fmLogo->Languare, kLanguageRussian);
    EXPECT_EQ(Brush("Indicator_Attraction_Show"), 0xFFFF00u);
    EXPECT_EQ(Hint(fmMain, "Indicator_Attraction_Show"), U("Аттракцион запущен"));
    EXPECT_EQ(Hint(fmMain, "Sb_Attraction_Show"), U("Остановить Аттракцион"));
    EXPECT_EQ(Brush("Indicator_Web"), 0x0000FFu);
    EXPECT_EQ(Hint(fmMain, "Indicator_Web"), U("Web Сервер запущен"));
    EXPECT_EQ(Hint(fmWebServer, "Sb_Web_Connect"), U("Остановить Web Сервер"));
    EXPECT_EQ(Caption(fmWebServer, "Lbl_Web_Connect"), U("Стоп"));
    EXPECT_EQ(Caption(fmMain, "Lbl_Ghost_2_Name_2"), U("Призрак 2"));
    // The specialty words of ghosts 5..8 follow the language too.
    EXPECT_EQ(fmHelp->Texts[413], U("Водопров."));
}

TEST_F(LanguageTest, SwitchingFollowsTheStartingLanguage)
{
    struct Case {
        qint32 start;
        int clicks;
        const char* lang;     // caption of Lbl_Lang afterwards
        const char* text414;  // what id 414 holds afterwards
    };
    // A click from Russian or from 7 gives English, and a click from English gives Russian; two
    // clicks from English or Russian return to the start.
    const Case cases[] = {
        {kLanguageRussian, 0, "Русский", "Почтальон"},  //
        {kLanguageRussian, 1, "English", "Postman"},    //
        {kLanguageRussian, 2, "Русский", "Почтальон"},  //
        {kLanguageEnglish, 2, "English", "Postman"},    //
        {7, 0, "", ""},                                 // an unknown language fills nothing
        {7, 1, "English", "Postman"},                   // and the next click gives English
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table, so a previous case's texts cannot show through in
        // the unknown-language case.
        fmHelp->Texts = TextTable();
        fmLogo->Languare = c.start;
        fmHelp->ApplyLanguage();
        for (int i = 0; i < c.clicks; ++i)
            fmMain->Lbl_LangClick();
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", clicks " << c.clicks);
        EXPECT_EQ(Caption(fmMain, "Lbl_Lang"), U(c.lang));
        EXPECT_EQ(fmHelp->Texts[414], U(c.text414));
        if (c.start == 7 && c.clicks == 0) {
            // Only the fixed pieces remain.
            EXPECT_EQ(Caption(fmMain, "Lbl_Ghost_1_Name_2"), U(" 1"));
            EXPECT_EQ(Caption(fmWebServer, "Cb_Web_User_01"), U("  1 [ON/OFF]"));
            EXPECT_EQ(Caption(fmWebServer, "Cb_Web_User_50"), U(" [ON/OFF]"));
            EXPECT_EQ(Caption(fmGhost, "GB_2"), U("  "));
            EXPECT_EQ(Hint(fmMain, "Sb_Close"), QString());
        }
    }
}

// The windows build their controls before the first switch (the main window's show),
// so a renamed control shows up here rather than as a lost text.
TEST_F(LanguageTest, EveryBindingLandsOnAControlOfTheEightWindows)
{
    ErrorBoxRecorder boxes;
    for (qint32 languare : {kLanguageEnglish, kLanguageRussian}) {
        SCOPED_TRACE(testing::Message() << "language " << languare);
        fmLogo->Languare = languare;
        fmHelp->ApplyLanguage();
        // Bindings are built with both state flags false; only the control names are checked, so
        // the state does not matter here.
        for (const LanguageBinding& binding : LanguageBindings(fmHelp->Texts, false, false)) {
            // Main maps to fmMain, WebAccess to fmWebServer, and any other window to fmGhost.
            QWidget* window = binding.window == LanguageWindow::Main        ? static_cast<QWidget*>(fmMain)
                              : binding.window == LanguageWindow::WebAccess ? static_cast<QWidget*>(fmWebServer)
                                                                            : fmGhost;
            EXPECT_NE(window->findChild<QWidget*>(binding.control), nullptr)
                << window->objectName().toStdString() << "." << binding.control.toStdString();
        }
    }
    // No error box either, so applying the language found every control it names.
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('\n')).toStdString();
}

// Every caption and hint the switch writes carries a text of the table, in either
// language and either running state: with an empty table it would show less.
TEST(LanguageBindings, EveryCaptionAndHintCarriesATextOfTheTable)
{
    for (qint32 languare : {kLanguageEnglish, kLanguageRussian})
        for (bool running : {false, true}) {
            // The same bindings built over an empty table serve as the baseline.
            const auto bare = LanguageBindings(TextTable(), running, running);
            const auto filled = LanguageBindings(Filled(languare), running, running);
            // Same count and the same controls in the same order, so index i names the same
            // binding in both lists.
            ASSERT_EQ(filled.size(), bare.size());
            for (size_t i = 0; i < filled.size(); ++i) {
                const LanguageBinding& b = filled[i];
                ASSERT_EQ(b.control, bare[i].control);
                // Brush colours carry no table text, and the English Lbl_Ghost_ON stays at its
                // bare ':' because its texts are blank.
                if (b.property == LanguageProperty::BrushColor ||
                    (languare == kLanguageEnglish && b.control == QStringLiteral("Lbl_Ghost_ON")))
                    continue;
                // A text equal to the empty-table one would mean the binding ignores the table.
                EXPECT_NE(b.text, bare[i].text) << languare << " " << b.control.toStdString();
            }
        }
}

TEST(LanguageControls, AMissingControlIsNamedInTheErrorBoxAndTheRestStillLands)
{
    QWidget window;
    window.setObjectName(QStringLiteral("fmWebServer"));
    auto* port = new QLabel(&window);
    port->setObjectName(QStringLiteral("Lbl_Port"));
    ErrorBoxRecorder boxes;
    // Two bindings name GB_Regime, which the window lacks, and the one between them names the
    // existing Lbl_Port. Only the web access slot holds a window; the other two are null and no
    // binding here names them.
    ApplyLanguageBindings(
        {{LanguageWindow::WebAccess, QStringLiteral("GB_Regime"), LanguageProperty::Caption, QStringLiteral(" x "), 0},
         {LanguageWindow::WebAccess, QStringLiteral("Lbl_Port"), LanguageProperty::Caption, QStringLiteral("Port:"), 0},
         {LanguageWindow::WebAccess, QStringLiteral("GB_Regime"), LanguageProperty::Hint, QStringLiteral("y"), 0}},
        LanguageWindows{nullptr, &window, nullptr});
    EXPECT_EQ(port->text(), QStringLiteral("Port:"));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("GB_Regime")), nullptr);
    // One box for the whole run, naming the missing control once as window.control even though two
    // bindings name it.
    EXPECT_EQ(boxes.messages,
              QStringList{QStringLiteral("The language texts name controls that do not exist: fmWebServer.GB_Regime")});
}
