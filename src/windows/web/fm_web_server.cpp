/*
 * Runs the web access window. The constructor builds the controls, starts a 100 ms hover poll and
 * wires the handlers; FormCreate loads the stored web settings into the edits and fills the PC's
 * address list, and StoreSettings writes them back. Changes to the port, the page, the logins or
 * the chosen address rebuild the user and admin URLs. The connect button toggles an HttpListener
 * whose requests are answered by a WebAccessRule built from the logins at start, and the running
 * or stopped look is mirrored in the main window's web light. The hover poll feeds positions and
 * press flags into WebHoverTick and shows the button images it returns.
 */
#include "windows/web/fm_web_server.h"

#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/host_addresses.h"
#include "platform/warning_box.h"
#include "web/web_access.h"
#include "web/web_access_rule.h"
#include "web/web_settings.h"
#include "widgets/child_window_style.h"
#include "widgets/close_on_escape.h"
#include "widgets/hover_poll.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "widgets/window_placement.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"
#include "windows/web/web_hover.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

TfmWebServer* fmWebServer = nullptr;

namespace {
// Image indexes that Cb_User and Cb_Admin show when their role is on and when it is off.
constexpr int kCheckOn = 58;
constexpr int kCheckOff = 57;
}  // namespace

TfmWebServer::TfmWebServer()
{
    setObjectName(QStringLiteral("fmWebServer"));
    MarkAsChildWindow();
    FrameChildWindow(this);
    BuildControls();
    // The hover poll calls Timer_WorkTimer every 100 ms.
    Timer_Work = HoverPollTimer(this, 100, [this] { Timer_WorkTimer(); });
    BindHandlers();
}

// Program end stops a running listener with the window.
TfmWebServer::~TfmWebServer() = default;

void TfmWebServer::BindHandlers()
{
    const auto onClick = [this](TImageControl* control, void (TfmWebServer::*handler)()) {
        connect(control, &TImageControl::clicked, this, GuardedSlot(this, handler));
    };
    onClick(Sb_Close, &TfmWebServer::Sb_CloseClick);
    CloseOnEscape(this, [this] { Sb_CloseClick(); });
    onClick(Sb_Web_Connect, &TfmWebServer::Sb_Web_ConnectClick);
    onClick(Cb_User, &TfmWebServer::Cb_UserClick);
    onClick(Cb_Admin, &TfmWebServer::Cb_AdminClick);
    onClick(Sb_IP_Up, &TfmWebServer::Sb_IP_UpClick);
    onClick(Sb_IP_Down, &TfmWebServer::Sb_IP_DownClick);

    // Only the left button counts as pressed.
    connect(Sb_Close, &TImageControl::mouseDown, this,
            [this](Qt::MouseButton b) { ClosePressed |= b == Qt::LeftButton; });
    // Releasing the left button clears the flag, and a release of any other button leaves it as it
    // was; both flags feed the hover poll.
    connect(Sb_Close, &TImageControl::mouseUp, this,
            [this](Qt::MouseButton b) { ClosePressed &= b != Qt::LeftButton; });
    connect(Sb_Web_Connect, &TImageControl::mouseDown, this,
            [this](Qt::MouseButton b) { ConnectPressed |= b == Qt::LeftButton; });
    connect(Sb_Web_Connect, &TImageControl::mouseUp, this,
            [this](Qt::MouseButton b) { ConnectPressed &= b != Qt::LeftButton; });

    // Port and page appear in both URLs, so either edit rebuilds both; a login or password edit
    // rebuilds only its own role's URL. These also fire while ApplySettings fills the edits.
    for (QLineEdit* edit : {Edit_Port, Edit_Page})
        connect(edit, &QLineEdit::textChanged, this, GuardedSlot([this] {
                    UpdateUserUrl();
                    UpdateAdminUrl();
                }));
    for (QLineEdit* edit : {Edit_User_Login, Edit_User_Pass})
        connect(edit, &QLineEdit::textChanged, this, GuardedSlot(this, &TfmWebServer::UpdateUserUrl));
    for (QLineEdit* edit : {Edit_Admin_Login, Edit_Admin_Pass})
        connect(edit, &QLineEdit::textChanged, this, GuardedSlot(this, &TfmWebServer::UpdateAdminUrl));

    // The labels beside the role switches and the address list's viewport send their mouse events
    // through eventFilter below.
    Lbl_User->installEventFilter(this);
    Lbl_Admin->installEventFilter(this);
    ListBox_IP->viewport()->installEventFilter(this);
}

bool TfmWebServer::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on a role label toggles that role, just as a click on its switch does.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Lbl_User)
            Guarded([this] { Cb_UserClick(); });
        else if (watched == Lbl_Admin)
            Guarded([this] { Cb_AdminClick(); });
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == ListBox_IP->viewport())
        Guarded([this] { ListBox_IPDblClick(); });
    // The base filter still sees every event, so nothing is swallowed here.
    return TForm::eventFilter(watched, event);
}

void TfmWebServer::SetBitmapLists(const TBitmapList* yellow, const TBitmapList* btn)
{
    for (TImageControl* image : {Img_Fon, Sb_Close, Cb_User, Cb_Admin})
        image->SetBitmapList(yellow);
    for (TImageControl* image : {Sb_IP_Up, Sb_IP_Down, Sb_Web_Connect, Img_09, Img_12})
        image->SetBitmapList(btn);
}

void TfmWebServer::FormCreate()
{
    if (fmMain)
        SetBitmapLists(&fmMain->BitmapList_Yellow, &fmMain->BitmapList_Btn);
    ApplySettings(LoadWebSettings());
    // The window always starts in the stopped state, whatever the stored settings hold.
    WebRunning = false;
    FillAddressList();
    // Loading the settings already rebuilt the URLs through the text handlers; these rebuilds run
    // after FillAddressList has set Edit_IP, which both URLs include.
    UpdateUserUrl();
    UpdateAdminUrl();
}

void TfmWebServer::StoreSettings() { SaveWebSettings(CollectSettings()); }

void TfmWebServer::ApplySettings(const WebSettings& s)
{
    Edit_Port->setText(s.Port);
    Edit_Page->setText(s.Page);
    Edit_User_Login->setText(s.User_Login);
    Edit_User_Pass->setText(s.User_Pass);
    Edit_Admin_Login->setText(s.Admin_Login);
    Edit_Admin_Pass->setText(s.Admin_Pass);
    Cb_Web_Autoconnect->setChecked(s.Web_Autoconnect);
    UserOK = s.User_OK;
    AdminOK = s.Admin_OK;
    // Both arrays hold nine switches, ghosts 1..8 and then the attraction, matched index for index
    // with the settings' arrays.
    for (size_t p = 0; p < Cb_Web_User.size(); ++p) {
        Cb_Web_User[p]->setChecked(s.Web_User[p]);
        Cb_Web_Admin[p]->setChecked(s.Web_Admin[p]);
    }
}

WebSettings TfmWebServer::CollectSettings() const
{
    WebSettings s;
    s.Port = Edit_Port->text();
    s.Page = Edit_Page->text();
    s.User_Login = Edit_User_Login->text();
    s.User_Pass = Edit_User_Pass->text();
    s.Admin_Login = Edit_Admin_Login->text();
    s.Admin_Pass = Edit_Admin_Pass->text();
    s.Web_Autoconnect = Cb_Web_Autoconnect->isChecked();
    s.User_OK = UserOK;
    s.Admin_OK = AdminOK;
    for (size_t p = 0; p < Cb_Web_User.size(); ++p) {
        s.Web_User[p] = Cb_Web_User[p]->isChecked();
        s.Web_Admin[p] = Cb_Web_Admin[p]->isChecked();
    }
    return s;
}

void TfmWebServer::FillAddressList()
{
    ListBox_IP->clear();
    const QStringList addresses = HostIPv4Addresses();
    ListBox_IP->addItems(addresses);
    // Once the list is rebuilt, AddressAfterFill decides what Edit_IP holds, given the new list
    // and the edit's current text.
    Edit_IP->setText(AddressAfterFill(addresses, Edit_IP->text()));
}

namespace {
// Reads the list's rows back in order, so the address helpers see the same indexes that currentRow
// uses.
QStringList ListedAddresses(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
}  // namespace

void TfmWebServer::UpdateUserUrl()
{
    Edit_User_URL->setText(AccessUrl(Edit_User_Login->text(), Edit_User_Pass->text(), Edit_IP->text(),
                                     Edit_Port->text(), Edit_Page->text()));
}

void TfmWebServer::UpdateAdminUrl()
{
    Edit_Admin_URL->setText(AccessUrl(Edit_Admin_Login->text(), Edit_Admin_Pass->text(), Edit_IP->text(),
                                      Edit_Port->text(), Edit_Page->text()));
}

void TfmWebServer::ListBox_IPDblClick()
{
    // The pick takes the list's current row and the present address; both URLs then follow the
    // result.
    Edit_IP->setText(AddressAfterPick(ListedAddresses(ListBox_IP), ListBox_IP->currentRow(), Edit_IP->text()));
    UpdateUserUrl();
    UpdateAdminUrl();
}

void TfmWebServer::Sb_IP_UpClick()
{
    // Edit_IP takes what AddressAfterArrow returns for the listed addresses and the present text,
    // and both URLs are rebuilt to match.
    Edit_IP->setText(AddressAfterArrow(ListedAddresses(ListBox_IP), Edit_IP->text()));
    UpdateUserUrl();
    UpdateAdminUrl();
}

void TfmWebServer::Sb_IP_DownClick() { Sb_IP_UpClick(); }

void TfmWebServer::ShowUserAccess()
{
    for (QWidget* c : std::initializer_list<QWidget*>{Lbl_User_Login, Lbl_User_Pass, Lbl_User_URL, Edit_User_URL,
                                                      Edit_User_Login, Edit_User_Pass})
        c->show();
}

void TfmWebServer::HideUserAccess()
{
    for (QWidget* c : std::initializer_list<QWidget*>{Lbl_User_Login, Lbl_User_Pass, Lbl_User_URL, Edit_User_URL,
                                                      Edit_User_Login, Edit_User_Pass})
        c->hide();
}

void TfmWebServer::ShowAdminAccess()
{
    for (QWidget* c : std::initializer_list<QWidget*>{Lbl_Admin_Login, Lbl_Admin_Pass, Lbl_Admin_URL, Edit_Admin_URL,
                                                      Edit_Admin_Login, Edit_Admin_Pass})
        c->show();
}

void TfmWebServer::HideAdminAccess()
{
    for (QWidget* c : std::initializer_list<QWidget*>{Lbl_Admin_Login, Lbl_Admin_Pass, Lbl_Admin_URL, Edit_Admin_URL,
                                                      Edit_Admin_Login, Edit_Admin_Pass})
        c->hide();
}

void TfmWebServer::Cb_UserClick()
{
    // Toggles the role and keeps its switch image and its six login, password and URL controls in
    // step with it.
    UserOK = !UserOK;
    Cb_User->SetImageIndex(UserOK ? kCheckOn : kCheckOff);
    UserOK ? ShowUserAccess() : HideUserAccess();
}

void TfmWebServer::Cb_AdminClick()
{
    AdminOK = !AdminOK;
    Cb_Admin->SetImageIndex(AdminOK ? kCheckOn : kCheckOff);
    AdminOK ? ShowAdminAccess() : HideAdminAccess();
}

// Each time the window is shown, brings both switches and their controls in line with UserOK and
// AdminOK as loaded from the settings.
void TfmWebServer::ShowRoleSwitches()
{
    Cb_User->SetImageIndex(UserOK ? kCheckOn : kCheckOff);
    Cb_Admin->SetImageIndex(AdminOK ? kCheckOn : kCheckOff);
    UserOK ? ShowUserAccess() : HideUserAccess();
    AdminOK ? ShowAdminAccess() : HideAdminAccess();
}

void TfmWebServer::FormShow()
{
    if (fmMain)
        PlaceAsChildWindow(this, fmMain);
    ShowRoleSwitches();
}

void TfmWebServer::Sb_CloseClick() { close(); }

bool TfmWebServer::StartListener()
{
    // A port text that does not parse refuses the start before any rule is built.
    const std::optional<int> port = ParsePortText(Edit_Port->text());
    if (!port)
        return false;
    // The worker threads read only this copy, which nothing changes while it runs.
    auto rule = std::make_shared<const WebAccessRule>(WebLoginPair{Edit_User_Login->text(), Edit_User_Pass->text()},
                                                      WebLoginPair{Edit_Admin_Login->text(), Edit_Admin_Pass->text()});
    // The handler holds its own reference to the rule, so the rule stays alive for as long as the
    // listener keeps the handler, after this function has returned.
    return listener_.Start(*port, [rule](const HttpRequest& request) { return rule->Answer(request); });
}

void TfmWebServer::Sb_Web_ConnectClick()
{
    // The flag flips first. Trace from stopped: click, the flag becomes true, the start fails, the
    // flag goes back to false, the warning box shows, and then the branch below applies the
    // stopped look and calls Stop. From running, a click makes the flag false and only the branch
    // below runs.
    WebRunning = !WebRunning;
    if (WebRunning) {
        if (StartListener()) {
            ShowRunningLook();
        } else {
            WebRunning = false;
            ShowWarningBox(this, QStringLiteral("Внимание"), QStringLiteral("Ошибка при попытке запустить сервер."));
        }
    }
    if (!WebRunning) {
        ShowStoppedLook();
        listener_.Stop();
    }
}

void TfmWebServer::ShowRunningLook()
{
    if (fmMain && fmMain->Indicator_Web) {
        fmMain->Indicator_Web->SetBrushColor(kWebRunningColour);
        fmMain->Indicator_Web->setToolTip(Text(197));
    }
    Sb_Web_Connect->setToolTip(Text(267));
    Lbl_Web_Connect->setText(Text(202));
    // While the listener runs, port, page and logins are locked and the address arrows hidden, so
    // the shown URLs keep matching the rule built at start.
    Edit_Port->setEnabled(false);
    Edit_Page->setEnabled(false);
    Sb_IP_Up->hide();
    Sb_IP_Down->hide();
    for (QLineEdit* edit : {Edit_User_Login, Edit_User_Pass, Edit_Admin_Login, Edit_Admin_Pass})
        edit->setEnabled(false);
}

void TfmWebServer::ShowStoppedLook()
{
    if (fmMain && fmMain->Indicator_Web) {
        fmMain->Indicator_Web->SetBrushColor(kStoppedColour);
        fmMain->Indicator_Web->setToolTip(Text(196));
    }
    Sb_Web_Connect->setToolTip(Text(266));
    Lbl_Web_Connect->setText(Text(201));
    for (QLineEdit* edit : {Edit_Port, Edit_Page, Edit_User_Login, Edit_User_Pass, Edit_Admin_Login, Edit_Admin_Pass})
        edit->setEnabled(true);
    Sb_IP_Up->show();
    Sb_IP_Down->show();
}

void TfmWebServer::Timer_WorkTimer()
{
    // Gathers cursor, window and button geometry plus the press flags into one input, hands it to
    // WebHoverTick, and stores the hover flags and button images it returns. The language is 0
    // when no splash window exists, and the light's colour keeps its default when the main window
    // or its web light is missing.
    WebHoverInput in;
    in.cursor = CursorPos();
    in.window = geometry().topLeft();
    in.windowVisible = isVisible();
    in.closeBox = Sb_Close->geometry();
    in.group = GB_1->pos();
    // The address panel's position is taken relative to the window by adding its group box's
    // position.
    in.ipPanel = GB_1->pos() + Panel_IP->pos();
    in.ipUpBox = Sb_IP_Up->geometry();
    in.ipDownBox = Sb_IP_Down->geometry();
    in.connectBox = Sb_Web_Connect->geometry();
    in.languare = fmLogo ? fmLogo->Languare : 0;
    in.closePressed = ClosePressed;
    in.connectPressed = ConnectPressed;
    if (fmMain && fmMain->Indicator_Web)
        in.indicatorColour = fmMain->Indicator_Web->BrushColor();
    in.closeImage = Sb_Close->ImageIndex();

    const WebHoverLooks looks = WebHoverTick(in);
    CloseHover = looks.closeHover;
    IpUpHover = looks.ipUpHover;
    IpDownHover = looks.ipDownHover;
    ConnectHover = looks.connectHover;
    Sb_Close->SetImageIndex(looks.closeImage);
    Sb_IP_Up->SetImageIndex(looks.ipUpImage);
    Sb_IP_Down->SetImageIndex(looks.ipDownImage);
    Sb_Web_Connect->SetImageIndex(looks.connectImage);
}

// A press with the left button on the bare background moves the window.
void TfmWebServer::mousePressEvent(QMouseEvent* event)
{
    // Presses on any child control, and presses with other buttons, are left alone.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()))
        return;
    // The system move is tried first; only when the platform refuses it does the manual drag keep
    // the offset from the cursor to the window's corner.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void TfmWebServer::mouseMoveEvent(QMouseEvent* event)
{
    // Moves the window only during a manual drag; a system move never sets the offset.
    if (dragOffset_)
        move(event->globalPosition().toPoint() - *dragOffset_);
}

// Any release ends the manual drag.
void TfmWebServer::mouseReleaseEvent(QMouseEvent*) { dragOffset_.reset(); }
