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

namespace {
struct ListedText {
    int id;
    const char* english;
    const char* russian;  // nullptr: the Russian block leaves the id alone
};

// Every text the interface uses, as the product's text list gives it.
constexpr ListedText kListed[] = {
    {191, "Not selected", "Не выбрано"},
    {193, "Setting", "Настройки"},
    {194, "English", "Русский"},
    {196, "Web Server is stopped", "Web Сервер остановлен"},
    {197, "Web Server is running", "Web Сервер запущен"},
    {201, "Start", "Старт"},
    {202, "Stop", "Стоп"},
    {203, "Exit", "Выход"},
    {208, "Attraction", "Аттракцион"},
    {209, "Attraction is stopped", "Аттракцион остановлен"},
    {210, "Attraction is running", "Аттракцион запущен"},
    {211, "Ghost", "Призрак"},
    {212, "Number of ghost", "Номер призрака"},
    {213, "Name of ghost", "Имя призрака"},
    {214, "Foto", "Фото"},
    {216, "Sound test", "Тестовый звук"},
    {218, "Ghosts", "Призраки"},
    {221, "", "Не использовать"},
    {222, "", "Не использовать этого призрака, т.е. он не будет участвовать в аттракционе"},
    {229, "Настройки призрака: ", "Настройки призрака: "},
    {231, "The ghost is active", "Призрак используется"},
    {232, "The ghost is inactive", "Призрак не используется"},
    {233, "Around the clock", "Круглосуточно"},
    {234, "The ghost appears at any time", "Призрак появляется в любое время суток"},
    {235, "Only the night", "Только ночью"},
    {236, "The ghost appears only at night", "Призрак появляется только ночью"},
    {237, "Only the daytime", "Только днем"},
    {238, "The ghost appears only in the daytime", "Призрак появляется только днем"},
    {239, "Pre-set time", "В указанное время"},
    {240, "The ghost appears only in the pre-set time", "Призрак появляется только в указанное вами время"},
    {241, "Randomly", "Когда захочет"},
    {242, "The ghost appears randomly", "Призрак появляется когда захочет"},
    {251, "Test", "Тест"},
    {252, "Port:", "Порт:"},
    {253, "The page:", "Cтраница:"},
    {254, "Your IP", "Ваши IP"},
    {255, "User", "Пользователь"},
    {256, "Login:", "Логин:"},
    {257, "User URL:", "URL пользователя:"},
    {258, "Password:", "Пароль:"},
    {259, "Admin", "Администратор"},
    {260, "Admin URL:", "URL администратора:"},
    {262, "Settings", "Настройки"},
    {264, "Run a Attraction", "Запустить Аттракцион"},
    {265, "Stop the Attraction", "Остановить Аттракцион"},
    {266, "Run a Web Server", "Запустить Web Сервер"},
    {267, "Stop the Web Server", "Остановить Web Сервер"},
    {282, "Autorun web server", "Автозапуск Web сервера"},
    {291, " Который вы должны ввести в мобильный браузер для получения Веб доступа",
     " Который вы должны ввести в мобильный браузер для получения Веб доступа"},
    {299, "Admin login", "Логин администратора"},
    {300, "Admin password", "Пароль администратора"},
    {301, "Socket number of the web server", "Номер порта Веб сервера"},
    {302, "Name of the web management page", "Имя веб страницы управления"},
    {303, "All the IP of your computer", "Все IP вашего компьютера"},
    {305, "User login", "Логин пользователя"},
    {306, "User password", "Пароль пользователя"},
    {309, "Occasionally", "Случайно"},
    {311, "Doorman", "Швейцар"},
    {312, "Открывает/закрывает двери\n\rИногда в самый неподходящий момент",
     "Открывает/закрывает двери\n\rИногда в самый неподходящий момент"},
    {313, "Electrician", "Электрик"},
    {314, "Включает/выключает свет\n\rИногда в самый неподходящий момент",
     "Включает/выключает свет\n\rИногда в самый неподходящий момент"},
    {315, "Plumber", "Водопровод."},
    {316, "Включает/выключает воду в кранах\n\rИногда в самый неподходящий момент",
     "Включает/выключает воду в кранах\n\rИногда в самый неподходящий момент"},
    {317, "Postman", "Почтальон"},
    {318, "Звонит/стучит в дверь\n\rКак правило неожиданно", "Звонит/стучит в дверь\n\rКак правило неожиданно"},
    {319, "Pedestrian", "Пешеход"},
    {320, "Ходит/задевает вещи\n\rМожет сбрасывать вещи со стен или полок",
     "Ходит/задевает вещи\n\rМожет сбрасывать вещи со стен или полок"},
    {331, "Кнопка открытия замка", "Кнопка открытия замка"},
    {332, "Объемник в прихожей", "Объемник в прихожей"},
    {333, "Выключатель света", "Выключатель света"},
    {334, "Объемник в комнате", "Объемник в комнате"},
    {335, "Выключатель воды", "Выключатель воды"},
    {336, "Объемник в ванной", "Объемник в ванной"},
    {337, "Кнопка звонка", "Кнопка звонка"},
    {338, "Объемник у двери", "Объемник у двери"},
    {339, "Объемник в комнате", "Объемник в комнате"},
    {351, "Kind", "Добрый"},
    {352, "Evil", "Злой"},
    {353, "Merry", "Веселый"},
    {354, "Sad", "Грустный"},
    {355, "Low voice", "Тихий"},
    {356, "Loud", "Шумный"},
    {357, "Taciturn", "Молчун"},
    {358, "Talkative", "Болтун"},
    {361, "Паспорт призрака", "Паспорт призрака"},
    {362, "Temper of the ghost", "Характер призрака"},
    {363, "Ghost\u2019s working time", "Режим работы призрака"},
    {364, "Ghost\u2019s hobbies", "Специальность призрака"},
    {365, "Volume of the ghost", "Громкость призрака"},
    {367, "Выбор режима работы Призрака", "Выбор режима работы Призрака"},
    {368, "Время работы Призрака (часы)", "Время работы Призрака (часы)"},
    {369, "Выбор специальности Призрака", "Выбор специальности Призрака"},
    {370, "Выбор датчика на который будет реагировать этот Призрак",
     "Выбор датчика на который будет реагировать этот Призрак"},
    {411, "Doorman", "Швейцар"},
    {412, "Electrician", "Электрик"},
    {413, "Plumber", "Водопров."},
    {414, "Postman", "Почтальон"},
    {415, "Pedestrian", "Пешеход"},
    {421, "Never", "Никогда"},
    {422, "Any time", "Всегда"},
    {423, "Night", "Ночью"},
    {424, "Daytime", "Днем"},
    {425, "Timer", "Таймер"},
    {426, "Occasionally", "Случайно"},
    {450, "Now ghosts live in your house!", "Теперь в вашем доме живут призраки!"},
    {451, "They will wander around the house and interact!", "Они будут бродить по дому и общаться!"},
    {452, "Every ghost has a hobby!", "У каждого призрака есть свое хобби!"},
    {453, "Which determines its inclinations!", "Которое определяет его наклонности!"},
    {454, "Each ghost has its own settings!", "У каждого призрака есть свои настройки!"},
    {455, "To change them, move the mouse over the ghost!", "Для их изменения наведите мышку на призрака!"},
    {456, "Do not forget to turn on the computer speakers!", "Не забудьте включить колонки компьютера!"},
    {457, "And press the Start button!", "И нажать кнопку Старт!"},
};

QString U(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TEST(TextTable, BlocksHoldExactlyTheListedTextsAndLeaveEveryOtherIdEmpty)
{
    TextTable english, russian;
    FillTextsForLanguage(english, kLanguageEnglish);
    FillTextsForLanguage(russian, kLanguageRussian);
    std::set<int> listed;
    for (const ListedText& t : kListed) {
        listed.insert(t.id);
        EXPECT_EQ(english[t.id], U(t.english)) << t.id;
        EXPECT_EQ(russian[t.id], t.russian ? U(t.russian) : QString()) << t.id;
    }
    for (int id = TextTable::kFirstId; id <= TextTable::kLastId; ++id)
        if (!listed.count(id)) {
            EXPECT_TRUE(english[id].isEmpty()) << id;
            EXPECT_TRUE(russian[id].isEmpty()) << id;
        }
    // Characters that are easy to lose on the way.
    EXPECT_EQ(english[363].at(5), QChar(0x2019));
    EXPECT_EQ(russian[253].at(0), QLatin1Char('C'));
    EXPECT_EQ(english[312].mid(25, 2), QStringLiteral("\n\r"));
}

TEST(TextTable, OtherLanguageValuesFillNothing)
{
    TextTable texts;
    texts[203] = QStringLiteral("kept");
    for (qint32 languare : {-1, 2, 7})
        FillTextsForLanguage(texts, languare);
    EXPECT_EQ(texts[203], QStringLiteral("kept"));
    EXPECT_TRUE(texts[194].isEmpty());
}

namespace {
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { windows_.CreateAll(); }
    void TearDown() override { windows_.DestroyAll(); }

    static QWidget* Control(QWidget* window, const char* name)
    {
        QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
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
        return light ? light->BrushColor() : 0xDEAD;
    }

    TempHive hive_;
    ProgramWindows windows_{ProgramWindows::Standard()};
};
}  // namespace

TEST_F(LanguageTest, FirstApplicationInEnglishReachesAllThreeWindows)
{
    fmLogo->Languare = kLanguageEnglish;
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
    fmMain->AttractionRunning = true;
    fmWebServer->WebRunning = true;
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
    const Case cases[] = {
        {kLanguageRussian, 0, "Русский", "Почтальон"},  //
        {kLanguageRussian, 1, "English", "Postman"},    //
        {kLanguageRussian, 2, "Русский", "Почтальон"},  //
        {kLanguageEnglish, 2, "English", "Postman"},    //
        {7, 0, "", ""},                                 // an unknown language fills nothing
        {7, 1, "English", "Postman"},                   // and the next click gives English
    };
    for (const Case& c : cases) {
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
        for (const LanguageBinding& binding : LanguageBindings(fmHelp->Texts, false, false)) {
            QWidget* window = binding.window == LanguageWindow::Main        ? static_cast<QWidget*>(fmMain)
                              : binding.window == LanguageWindow::WebAccess ? static_cast<QWidget*>(fmWebServer)
                                                                            : fmGhost;
            EXPECT_NE(window->findChild<QWidget*>(binding.control), nullptr)
                << window->objectName().toStdString() << "." << binding.control.toStdString();
        }
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join(QLatin1Char('\n')).toStdString();
}

TEST(LanguageControls, AMissingControlIsNamedInTheErrorBoxAndTheRestStillLands)
{
    QWidget window;
    window.setObjectName(QStringLiteral("fmWebServer"));
    auto* port = new QLabel(&window);
    port->setObjectName(QStringLiteral("Lbl_Port"));
    ErrorBoxRecorder boxes;
    ApplyLanguageBindings(
        {{LanguageWindow::WebAccess, QStringLiteral("GB_Regime"), LanguageProperty::Caption, QStringLiteral(" x "), 0},
         {LanguageWindow::WebAccess, QStringLiteral("Lbl_Port"), LanguageProperty::Caption, QStringLiteral("Port:"), 0},
         {LanguageWindow::WebAccess, QStringLiteral("GB_Regime"), LanguageProperty::Hint, QStringLiteral("y"), 0}},
        LanguageWindows{nullptr, &window, nullptr});
    EXPECT_EQ(port->text(), QStringLiteral("Port:"));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("GB_Regime")), nullptr);
    EXPECT_EQ(boxes.messages,
              QStringList{QStringLiteral("The language texts name controls that do not exist: fmWebServer.GB_Regime")});
}
