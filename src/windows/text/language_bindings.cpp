/*
 * Builds the flat list of bindings for the current language and run state, in the order they are
 * applied: the main window first, then the web access window with the main window's web light
 * mixed in, then the ghost settings window. Texts come from the table by id, and the run flags
 * choose between paired ids and colours.
 */
#include "windows/text/language_bindings.h"

#include "widgets/status_lights.h"

namespace {
// Appends bindings that all target the one window fixed at construction; every Builder appends
// into the same vector, so the order of calls across builders is the order of the list.
class Builder {
public:
    Builder(std::vector<LanguageBinding>& out, LanguageWindow window) : out_(out), window_(window) {}
    void Caption(const QString& control, const QString& text) { Add(control, LanguageProperty::Caption, text); }
    void Hint(const QString& control, const QString& text) { Add(control, LanguageProperty::Hint, text); }
    void Brush(const QString& control, quint32 colour)
    {
        out_.push_back({window_, control, LanguageProperty::BrushColor, QString(), colour});
    }

private:
    void Add(const QString& control, LanguageProperty property, const QString& text)
    {
        out_.push_back({window_, control, property, text, 0});
    }
    std::vector<LanguageBinding>& out_;
    LanguageWindow window_;
};

// Fills the single %1 in a Latin-1 pattern: ("Lbl_Test_Ghost_%1", 2) gives "Lbl_Test_Ghost_2".
QString Name(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

const QString kLfCr = QStringLiteral("\n\r");
}  // namespace

std::vector<LanguageBinding> LanguageBindings(const TextTable& t, bool attractionRunning, bool webRunning)
{
    std::vector<LanguageBinding> out;
    Builder main(out, LanguageWindow::Main);
    Builder web(out, LanguageWindow::WebAccess);
    Builder ghost(out, LanguageWindow::GhostSettings);

    main.Caption(QStringLiteral("Lbl_Lang"), t[194]);
    const struct {
        const char* row;
        int text;
    } rows[] = {{"Special", 364}, {"Regime", 363}, {"Nrav", 362}, {"Volume", 365}};
    // Four rows by eight ghosts make 32 hint bindings; n=3 with row Regime names
    // Lbl_Ghost_3_Regime_Nastr.
    for (const auto& row : rows)
        for (int n = 1; n <= 8; ++n)
            main.Hint(QStringLiteral("Lbl_Ghost_%1_%2_Nastr").arg(n).arg(QLatin1String(row.row)), t[row.text]);
    for (int n = 1; n <= 4; ++n)
        main.Caption(Name("Lbl_Test_Ghost_%1", n), t[251]);
    for (int n = 1; n <= 4; ++n)
        main.Hint(Name("Lbl_Test_Ghost_%1", n), t[216]);
    for (int n = 1; n <= 4; ++n)
        main.Caption(Name("Lbl_Ghost_%1_Name_2", n), t[211] + QStringLiteral(" %1").arg(n));
    main.Hint(QStringLiteral("Sb_Setting"), t[193]);
    main.Hint(QStringLiteral("Sb_Close"), t[203]);
    main.Brush(QStringLiteral("Indicator_Attraction_Show"),
               attractionRunning ? kAttractionRunningColour : kStoppedColour);
    // The stopped and running hints sit on neighbouring ids, so the flag adds 0 or 1: stopped
    // reads 209 and running reads 210.
    main.Hint(QStringLiteral("Indicator_Attraction_Show"), t[209 + (attractionRunning ? 1 : 0)]);
    main.Hint(QStringLiteral("Sb_Attraction_Show"), t[264 + (attractionRunning ? 1 : 0)]);

    web.Caption(QStringLiteral("Cb_Web_Autoconnect"), t[282]);
    web.Caption(QStringLiteral("Lbl_Port"), t[252]);
    web.Hint(QStringLiteral("Edit_Port"), t[301]);
    web.Caption(QStringLiteral("Lbl_Page"), t[253]);
    web.Hint(QStringLiteral("Edit_Page"), t[302]);
    web.Caption(QStringLiteral("Lbl_IP"), t[254]);
    web.Hint(QStringLiteral("Edit_IP"), t[303]);
    web.Caption(QStringLiteral("Lbl_User"), t[255]);
    web.Hint(QStringLiteral("Edit_User_Login"), t[305]);
    web.Hint(QStringLiteral("Edit_User_Pass"), t[306]);
    web.Caption(QStringLiteral("Lbl_User_URL"), t[257]);
    web.Caption(QStringLiteral("Lbl_User_Login"), t[256]);
    web.Caption(QStringLiteral("Lbl_User_Pass"), t[258]);
    // The hint puts text 291 after the URL caption text, with the kLfCr line break between them.
    web.Hint(QStringLiteral("Edit_User_URL"), t[257] + kLfCr + t[291]);
    web.Caption(QStringLiteral("Lbl_Admin"), t[259]);
    web.Hint(QStringLiteral("Edit_Admin_Login"), t[299]);
    web.Hint(QStringLiteral("Edit_Admin_Pass"), t[300]);
    web.Caption(QStringLiteral("Lbl_Admin_URL"), t[260]);
    web.Caption(QStringLiteral("Lbl_Admin_Login"), t[256]);
    web.Caption(QStringLiteral("Lbl_Admin_Pass"), t[258]);
    web.Hint(QStringLiteral("Edit_Admin_URL"), t[260] + kLfCr + t[291]);
    web.Caption(QStringLiteral("Lbl_User_Dostup_1"), t[218] + QStringLiteral(":"));
    web.Caption(QStringLiteral("Lbl_Admin_Dostup_1"), t[218] + QStringLiteral(":"));
    web.Caption(QStringLiteral("Lbl_User_Dostup_2"), t[255] + QStringLiteral(":"));
    web.Caption(QStringLiteral("Lbl_Admin_Dostup_2"), t[259] + QStringLiteral(":"));
    // Each ghost's user and admin check box get the same caption; the number is padded to two
    // digits, so n=3 names Cb_Web_User_03 and Cb_Web_Admin_03.
    for (int n = 1; n <= 8; ++n) {
        const QString caption = t[211] + QStringLiteral("  %1 [ON/OFF]").arg(n);
        web.Caption(QStringLiteral("Cb_Web_User_%1").arg(n, 2, 10, QLatin1Char('0')), caption);
        web.Caption(QStringLiteral("Cb_Web_Admin_%1").arg(n, 2, 10, QLatin1Char('0')), caption);
    }
    web.Caption(QStringLiteral("Lbl_User_Dostup_3"), t[208] + QStringLiteral(":"));
    web.Caption(QStringLiteral("Lbl_Admin_Dostup_3"), t[208] + QStringLiteral(":"));
    // The attraction's switches use the suffix 50, outside the 01..08 range of the ghosts.
    web.Caption(QStringLiteral("Cb_Web_User_50"), t[208] + QStringLiteral(" [ON/OFF]"));
    web.Caption(QStringLiteral("Cb_Web_Admin_50"), t[208] + QStringLiteral(" [ON/OFF]"));
    // The main window's web light is bound here among the web window's entries, colour first and
    // then hint, and both follow webRunning.
    main.Brush(QStringLiteral("Indicator_Web"), webRunning ? kWebRunningColour : kStoppedColour);
    main.Hint(QStringLiteral("Indicator_Web"), t[196 + (webRunning ? 1 : 0)]);
    web.Hint(QStringLiteral("Sb_Web_Connect"), t[266 + (webRunning ? 1 : 0)]);
    web.Caption(QStringLiteral("Lbl_Web_Connect"), t[201 + (webRunning ? 1 : 0)]);

    ghost.Caption(QStringLiteral("Lbl_Ghost_Title"), t[262]);
    ghost.Hint(QStringLiteral("Lbl_Ghost_Num"), t[212] + QStringLiteral(":"));
    ghost.Hint(QStringLiteral("Edit_Ghost_Num"), t[212]);
    ghost.Caption(QStringLiteral("Lbl_Ghost_Name"), t[213] + QStringLiteral(":"));
    ghost.Hint(QStringLiteral("Edit_Ghost_Name"), t[213]);
    ghost.Caption(QStringLiteral("Lbl_Ghost_Foto"), t[214] + QStringLiteral(":"));
    ghost.Hint(QStringLiteral("Lbl_Ghost_Foto"), t[214]);
    ghost.Caption(QStringLiteral("Lbl_Ghost_ON"), t[221] + QStringLiteral(":"));
    ghost.Hint(QStringLiteral("Lbl_Ghost_ON"), t[222]);
    const struct {
        const char* box;
        int text;
    } boxes[] = {{"GB_1", 361}, {"GB_2", 362}, {"GB_Regime", 363}, {"GB_Special", 364}};
    // Group box captions get one space of padding on each side.
    for (const auto& box : boxes)
        ghost.Caption(QLatin1String(box.box), QStringLiteral(" ") + t[box.text] + QStringLiteral(" "));
    // The three scroll controls of each section share one hint.
    for (const char* control : {"Scroll_Regime_Up", "Scroll_Regime_Fon", "Scroll_Regime_Down"})
        ghost.Hint(QLatin1String(control), t[367]);
    ghost.Hint(QStringLiteral("Panel_Regime_Dop_1"), t[368]);
    for (const char* control : {"Scroll_Special_Up", "Scroll_Special_Fon", "Scroll_Special_Down"})
        ghost.Hint(QLatin1String(control), t[369]);
    ghost.Hint(QStringLiteral("Panel_Special_Dop_1"), t[370]);
    // Nothing here checks that the named controls exist; that is left to ApplyLanguageBindings.
    return out;
}
