/*
 * Builds and runs the server console window. BuildControls lays out widgets at fixed positions,
 * and the style sheet styles them by object name. FormCreate loads the client register and the
 * server settings. FormShow fills in the captions, the tooltips and the port edit. The port
 * buttons open and close the listener through ClientServer's NetServer, and the indicator's brush
 * colour holds the running or stopped state. ClientServer reports changes through two callbacks
 * that rebuild the active-client list and the action record, and fillingLists_ keeps the list
 * widgets' handlers quiet while code repopulates them.
 */
#include "windows/net/fm_net.h"

#include "netserver/cp1251.h"
#include "netserver/net_paging.h"
#include "platform/guard.h"
#include "widgets/close_on_escape.h"
#include "widgets/hover_poll.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "widgets/status_lights.h"
#include "widgets/window_drag.h"
#include "windows/net/net_artwork.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

// The window's global pointer; it starts null here.
TfmNet* fmNet = nullptr;

namespace {
// Rules are keyed by the object names that Make and Panel give the widgets, so renaming a widget
// drops its styling; Panel7 matches two rules, and the later one adds its orange border.
const char* const kStyle = R"(
QLabel { color: #FFE9A8; font-family: "MS Sans Serif"; font-size: 11px; background: transparent; }
QLabel#Lbl_Title_1 { color: #FFD970; font-family: Verdana; font-size: 16px; font-weight: bold; }
QCheckBox { color: #FFE9A8; font-family: "MS Sans Serif"; font-size: 11px; background: transparent; }
QCheckBox::indicator, QListWidget::indicator { width: 10px; height: 10px; border: 1px solid #FBAD2E;
    border-radius: 3px; background: #0E1834; }
QCheckBox::indicator:checked, QListWidget::indicator:checked { background: #FBAD2E; border-color: #FFE89A; }
QListWidget, QPlainTextEdit { background: #0E1834; color: #FFE9A8; border: 1px solid #8D5010;
    font-family: "MS Sans Serif"; font-size: 11px; }
QListWidget::item { height: 14px; padding: 0px; }
QListWidget::item:selected { background: #FBAD2E; color: #271D52; }
QLineEdit { background: #FFF6DA; color: #271D52; border: 1px solid #8D5010; font-size: 11px; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFD970, stop:1 #F2A20E);
    color: #271D52; border: 1px solid #8D5010; border-radius: 6px; font-weight: bold; }
QPushButton:hover { color: #C0282D; }
QWidget#Panel_Net, QWidget#Panel7 { background: rgba(15, 26, 58, 150); border-radius: 8px; }
QWidget#Panel_3, QWidget#Panel_1 { background: rgba(251, 173, 46, 60); border-radius: 4px; }
QWidget#Panel6, QWidget#Panel4 { background: rgba(54, 106, 179, 90); border-radius: 6px; }
QWidget#Panel7 { border: 2px solid #FBAD2E; }
)";

// Creates W with any extra arguments followed by the parent, so the parent owns the widget and
// later deletes it; then names it and places it in the parent's coordinates.
template <class W, class... Args>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height, Args&&... args)
{
    W* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Labels default to 200 by 16 pixels; most callers pass only a width.
QLabel* Label(QWidget* parent, const char* name, int left, int top, int width = 200, int height = 16)
{
    return Make<QLabel>(parent, name, left, top, width, height);
}

// An image button showing picture `image` of the shared NetButtonPictures list, named and placed
// like the other controls.
TImageControl* Button(QWidget* parent, const char* name, int left, int top, int width, int height, int image)
{
    auto* button = new TImageControl(parent, &NetButtonPictures(), image);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, width, height);
    return button;
}

// WA_StyledBackground asks Qt to paint the style-sheet background and rounded corners set for this
// plain widget's name.
QWidget* Panel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* panel = Make<QWidget>(parent, name, left, top, width, height);
    panel->setAttribute(Qt::WA_StyledBackground);
    return panel;
}

// Wraps text in straight double quotes for the client captions and tooltips.
QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
}  // namespace

// The window has no frame and a fixed size of 942 by 353 at (279, 284). It is moved by dragging
// its background instead (see mousePressEvent and eventFilter). The controls are built before the
// callbacks are set, because each callback rebuilds a widget.
TfmNet::TfmNet()
{
    setObjectName(QStringLiteral("fmNet"));
    setWindowTitle(QStringLiteral("Сервер"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(942, 353);
    move(279, 284);
    setStyleSheet(QLatin1String(kStyle));
    BuildControls();

    // ClientServer calls these when its active clients or its action lines change; each one
    // rebuilds the matching widget in full.
    Server.OnActiveClientsChanged = [this] { FillActiveList(); };
    Server.OnClientActionsChanged = [this] { FillClientActions(); };

    Timer_Work = HoverPollTimer(this, 100, [this] { Timer_WorkTimer(); });
}

// Server is a member that outlives this body, so its callbacks are cleared here; any callback
// fired while it shuts down then finds nothing to call instead of a window being torn down.
TfmNet::~TfmNet()
{
    Server.OnActiveClientsChanged = nullptr;
    Server.OnClientActionsChanged = nullptr;
}

// Every position is absolute in the parent's coordinates. Each list box overlaps its scroll
// panel's 18-pixel strip at x 354, and FormShow raises the scroll panels above the lists.
void TfmNet::BuildControls()
{
    Lbl_Title_1 = Label(this, "Lbl_Title_1", 15, 54, 173, 25);
    // Placed at y 800, below the 353-pixel window, until FormShow moves it to (768, 4); Escape
    // takes the same close path.
    Sb_Close = Button(this, "Sb_Close", 436, 800, 22, 23, NetImage::Close);
    connect(Sb_Close, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::Sb_CloseClick));
    CloseOnEscape(this, [this] { Sb_CloseClick(); });

    Panel_Net = Panel(this, "Panel_Net", 15, 78, 770, 240);
    // Left presses on the panel reach eventFilter, which turns them into a window drag.
    Panel_Net->installEventFilter(this);

    Panel_3 = Panel(Panel_Net, "Panel_3", 4, 4, 370, 24);
    Lbl24 = Label(Panel_3, "Lbl24", 4, 4, 260);
    Sb_SendSelect = Button(Panel_3, "Sb_SendSelect", 270, 1, 22, 22, NetImage::SendSelect);
    Sb_SendAll = Button(Panel_3, "Sb_SendAll", 292, 1, 22, 22, NetImage::SendAll);
    Sb_CloseSelect = Button(Panel_3, "Sb_CloseSelect", 326, 1, 22, 22, NetImage::CloseSelect);
    Sb_CloseAll = Button(Panel_3, "Sb_CloseAll", 348, 1, 22, 22, NetImage::CloseAll);
    connect(Sb_CloseSelect, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::Sb_CloseSelectClick));
    connect(Sb_CloseAll, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::Sb_CloseAllClick));

    UsersCheckListBox = Make<QListWidget>(Panel_Net, "UsersCheckListBox", 4, 26, 370, 84);
    // Copies a user's tick into the matching ActiveClients entry. Rows match entries because
    // FillActiveList adds one item per client, in order. The handler is skipped while the lists
    // are being filled, since setCheckState there also emits itemChanged.
    connect(UsersCheckListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = UsersCheckListBox->row(item);
        if (!fillingLists_ && row >= 0 && row < Server.ActiveClients.size())
            Server.ActiveClients[row].checked = item->checkState() == Qt::Checked;
    });
    Panel_Scroll_1 = Make<QWidget>(Panel_Net, "Panel_Scroll_1", 354, 28, 18, 80);
    SbScroll_1_Up = Button(Panel_Scroll_1, "SbScroll_1_Up", 0, 0, 14, 32, NetImage::UpIdle);
    SbScroll_1_Down = Button(Panel_Scroll_1, "SbScroll_1_Down", 0, 48, 14, 32, NetImage::DownIdle);
    connect(SbScroll_1_Up, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::SbScroll_1_UpClick));
    connect(SbScroll_1_Down, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::SbScroll_1_DownClick));

    Panel6 = Panel(Panel_Net, "Panel6", 380, 4, 386, 106);
    Panel_Indicator_Net = Make<QWidget>(Panel6, "Panel_Indicator_Net", 2, 2, 24, 24);
    Indicator_Net = new TShape(Panel_Indicator_Net);
    Indicator_Net->setObjectName(QStringLiteral("Indicator_Net"));
    Indicator_Net->setGeometry(2, 1, 20, 20);
    // The brush colour doubles as the listener state: Sb_Socket_ConnectClick compares it with
    // kStoppedColour.
    Indicator_Net->SetPenColor(kLightPenColour);
    Indicator_Net->SetBrushColor(kStoppedColour);
    Cb_AutoSocket = Make<QCheckBox>(Panel6, "Cb_AutoSocket", 2, 34, 190, 18);
    Lbl8 = Label(Panel6, "Lbl8", 4, 60, 200);
    Cb_SocketJurnal = Make<QCheckBox>(Panel6, "Cb_SocketJurnal", 2, 76, 210, 16);
    Cb_SocketError = Make<QCheckBox>(Panel6, "Cb_SocketError", 2, 90, 210, 16);
    Lbl10 = Label(Panel6, "Lbl10", 220, 5, 160);
    Panel_ServerPort = Make<QWidget>(Panel6, "Panel_ServerPort", 220, 20, 80, 22);
    Edit_ServerPort = Make<QLineEdit>(Panel_ServerPort, "Edit_ServerPort", 0, 0, 80, 22);
    // Recolours the edit on every text change, FormShow's setText included.
    connect(Edit_ServerPort, &QLineEdit::textChanged, this, GuardedSlot(this, &TfmNet::Edit_ServerPortChange));
    Lbl9 = Label(Panel6, "Lbl9", 234, 48, 50);
    Sb_Socket_Connect = Button(Panel6, "Sb_Socket_Connect", 235, 62, 40, 40, NetImage::Connect);
    Lbl12 = Label(Panel6, "Lbl12", 316, 48, 68);
    Lbl12->setText(QStringLiteral("РеКоннект"));
    Sb_Socket_ReConnect = Button(Panel6, "Sb_Socket_ReConnect", 325, 62, 40, 40, NetImage::ReConnect);
    connect(Sb_Socket_Connect, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::Sb_Socket_ConnectClick));
    connect(Sb_Socket_ReConnect, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::Sb_Socket_ReConnectClick));
    // ConnectPressed and ReConnectPressed follow the left button going down and up on the two
    // buttons; other buttons leave the flags unchanged.
    connect(Sb_Socket_Connect, &TImageControl::mouseDown, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            ConnectPressed = true;
    });
    connect(Sb_Socket_Connect, &TImageControl::mouseUp, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            ConnectPressed = false;
    });
    connect(Sb_Socket_ReConnect, &TImageControl::mouseDown, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            ReConnectPressed = true;
    });
    connect(Sb_Socket_ReConnect, &TImageControl::mouseUp, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            ReConnectPressed = false;
    });

    Panel_1 = Panel(Panel_Net, "Panel_1", 4, 127, 370, 24);
    Lbl23 = Label(Panel_1, "Lbl23", 4, 4, 300);
    Sb_UserMinus = Button(Panel_1, "Sb_UserMinus", 326, 1, 22, 22, NetImage::UserMinus);
    Sb_UserPlus = Button(Panel_1, "Sb_UserPlus", 348, 1, 22, 22, NetImage::UserPlus);
    connect(Sb_UserMinus, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::DelUserActionExecute));
    connect(Sb_UserPlus, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::Sb_UserPlusClick));

    UsersListBox = Make<QListWidget>(Panel_Net, "UsersListBox", 4, 149, 370, 84);
    // Only selection changes that arrive while fillingLists_ is clear run UsersListBoxClick. Code
    // that sets the row itself sets the flag and calls ShowUserProps directly.
    connect(UsersListBox, &QListWidget::currentRowChanged, this, [this] {
        if (!fillingLists_)
            Guarded([this] { UsersListBoxClick(); });
    });
    Panel_Scroll_2 = Make<QWidget>(Panel_Net, "Panel_Scroll_2", 354, 151, 18, 80);
    SbScroll_2_Up = Button(Panel_Scroll_2, "SbScroll_2_Up", 0, 0, 14, 32, NetImage::UpIdle);
    SbScroll_2_Down = Button(Panel_Scroll_2, "SbScroll_2_Down", 0, 48, 14, 32, NetImage::DownIdle);
    connect(SbScroll_2_Up, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::SbScroll_2_UpClick));
    connect(SbScroll_2_Down, &TImageControl::clicked, this, GuardedSlot(this, &TfmNet::SbScroll_2_DownClick));

    Panel4 = Panel(Panel_Net, "Panel4", 380, 127, 386, 106);
    Lbl7 = Label(Panel4, "Lbl7", 8, 4, 370);
    Lbl6 = Label(Panel4, "Lbl6", 8, 26, 150);
    UserPasswLabeledEdit = Make<QLineEdit>(Panel4, "UserPasswLabeledEdit", 8, 44, 130, 22);
    // At most 8 typed characters; UpdateUserPropActionExecute hands the register their
    // Windows-1251 bytes.
    UserPasswLabeledEdit->setMaxLength(8);
    Lbl1 = Label(Panel4, "Lbl1", 170, 26, 200);
    Command1CheckBox = Make<QCheckBox>(Panel4, "Command1CheckBox", 170, 44, 100, 18);
    Command2CheckBox = Make<QCheckBox>(Panel4, "Command2CheckBox", 275, 44, 100, 18);
    Command3CheckBox = Make<QCheckBox>(Panel4, "Command3CheckBox", 170, 66, 100, 18);
    Command4CheckBox = Make<QCheckBox>(Panel4, "Command4CheckBox", 275, 66, 100, 18);

    // The new-client panel starts hidden at y 720, outside the window; Sb_UserPlusClick moves it
    // into view, and Sb_CancelClick lowers and hides it again.
    Panel7 = Panel(this, "Panel7", 19, 720, 420, 106);
    Panel7->hide();
    Lbl11 = Label(Panel7, "Lbl11", 10, 8, 400);
    Edit_New = Make<QLineEdit>(Panel7, "Edit_New", 10, 30, 400, 22);
    Sb_Ok = Make<QPushButton>(Panel7, "Sb_Ok", 220, 66, 90, 28);
    Sb_Cancel = Make<QPushButton>(Panel7, "Sb_Cancel", 320, 66, 90, 28);
    connect(Sb_Ok, &QPushButton::clicked, this, GuardedSlot(this, &TfmNet::Sb_OkClick));
    connect(Sb_Cancel, &QPushButton::clicked, this, GuardedSlot(this, &TfmNet::Sb_CancelClick));

    // The client-action record, to the right of the main panel.
    Lbl_Actions = Label(this, "Lbl_Actions", 792, 62, 140);
    Lbl_Actions->setText(QStringLiteral("Действия клиентов:"));
    // Read-only; FillClientActions replaces its whole text whenever ClientServer reports new
    // actions.
    ClientActionMemo = Make<QPlainTextEdit>(this, "ClientActionMemo", 792, 82, 138, 236);
    ClientActionMemo->setReadOnly(true);
    ClientActionMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// n runs from 1 to 4 and boxes[n - 1] maps it to the check box of that number, so n = 3 gives
// Command3CheckBox.
QCheckBox* TfmNet::CommandBox(int n) const
{
    QCheckBox* const boxes[] = {Command1CheckBox, Command2CheckBox, Command3CheckBox, Command4CheckBox};
    return boxes[n - 1];
}

// ---- lifecycle ------------------------------------------------------------------

void TfmNet::FormCreate()
{
    // LoadUsers refills the list box on every exit, so the list shows whatever the register holds
    // even when loading fails.
    Guarded([this] { LoadUsers(); });  // the window keeps its server and settings in any case

    {
        // What was read is shown also when a wrong-typed value stopped the reading.
        const auto show = qScopeGuard([this] { ShowServerSettings(); });
        // If LoadSettings throws, ShowServerSettings still runs on the way out. The exception then
        // leaves FormCreate before the page counters are reset.
        Settings.LoadSettings();
    }
    ActiveListPage = 0;
    UsersListPage = 0;
}

void TfmNet::StoreSettings() { SaveServerSettings(); }

// Runs on every show. It resets all captions and tooltips, selects the first registered client,
// and refills the port edit from the listener's port, which ShowServerSettings may have taken from
// the loaded settings.
void TfmNet::FormShow()
{
    Sb_Close->setGeometry(768, 4, 22, 23);
    Sb_Close->show();
    PropsPanelEntered = false;
    if (Users.Count() > 0)
        SelectUser(0);
    // The scroll panels lie over the right edge of the list boxes and must stay on top to be
    // clickable.
    Panel_Scroll_1->raise();
    Panel_Scroll_2->raise();

    Lbl24->setText(QStringLiteral("Текущие клиенты сети:"));
    Lbl8->setText(QStringLiteral("При ошибке коннекта:"));
    Cb_SocketJurnal->setText(QStringLiteral("Запись в Журнал событий"));
    Cb_SocketError->setText(QStringLiteral("Показать предупреждение"));
    Cb_AutoSocket->setText(QStringLiteral("Автоконнект"));
    Lbl10->setText(QStringLiteral("Текущий сокет:"));
    Lbl9->setText(QStringLiteral("Старт"));
    Lbl23->setText(QStringLiteral("Все зарегистрированные клиенты сети:"));
    Lbl6->setText(QStringLiteral("Пароль клиента:"));
    Lbl11->setText(QStringLiteral("Новый параметр"));
    Lbl1->setText(QStringLiteral("Команды:"));
    for (int n = 1; n <= 4; ++n)
        CommandBox(n)->setText(QStringLiteral("Команда %1").arg(n));
    Lbl_Title_1->setText(QStringLiteral("Net cервер:"));  // the c is Latin
    Sb_Ok->setText(QStringLiteral("Да"));
    Sb_Cancel->setText(QStringLiteral("Нет"));

    const QString active = QStringLiteral("Все активные клиенты сети");
    for (QWidget* w : {static_cast<QWidget*>(Lbl24), Panel_3, static_cast<QWidget*>(UsersCheckListBox)})
        w->setToolTip(active);
    Sb_SendSelect->setToolTip(QStringLiteral("Отправить выбранное сообщение отмеченным клиентам сети"));
    Sb_SendAll->setToolTip(QStringLiteral("Отправить выбранное сообщение всем клиентам сети"));
    Sb_CloseSelect->setToolTip(QStringLiteral("Закрыть отмеченных клиентов"));
    Sb_CloseAll->setToolTip(QStringLiteral("Закрыть всех клиентов"));
    Edit_ServerPort->setToolTip(QStringLiteral("Номер порта (сокета)"));
    Lbl10->setToolTip(QStringLiteral("Разрешен диапазон числовых значений от 1000 до 65535"));
    Cb_AutoSocket->setToolTip(QStringLiteral("Подключаться к выбранному порту автоматически, при запуске программы"));
    const QString registered = QStringLiteral("Все зарегистрированные клиенты сети");
    for (QWidget* w : {static_cast<QWidget*>(Lbl23), static_cast<QWidget*>(UsersListBox), Panel_1})
        w->setToolTip(registered);
    Sb_UserMinus->setToolTip(QStringLiteral("Удалить помеченного клиента"));
    Sb_UserPlus->setToolTip(QStringLiteral("Добавить нового клиента"));
    UserPasswLabeledEdit->setToolTip(QStringLiteral("Пароль выбранного клиента"));
    Lbl1->setToolTip(QStringLiteral("Команды которые может посылать этот клиент серверу"));
    // Names client 0, matching the selection just made; UsersListBoxClick later names the clicked
    // client, with a colon after the phrase.
    if (Users.Count() > 0)
        Panel4->setToolTip(QStringLiteral("Индивидуальные настройки сетевого клиента ") +
                           Quoted(FromCp1251(Users.Text(0))));

    Edit_ServerPort->setText(QString::number(NetServer.Port()));
    Edit_ServerPortChange();
    // Records that the edit now holds the loaded port, and what it shows, so that
    // CollectServerSettings can tell an edited port from the shown one.
    portEditFilled_ = true;
    portEditShownText_ = Edit_ServerPort->text();
}

// Closing the window discards any half-entered new client and brings the registered list back.
void TfmNet::FormClose() { Sb_CancelClick(); }

void TfmNet::Sb_CloseClick() { close(); }

void TfmNet::ShowServerSettings()
{
    // The three flags go to the check boxes. The port goes to the listener, not the edit, and only
    // when one was loaded; otherwise the listener keeps its current port.
    Cb_AutoSocket->setChecked(Settings.AutoSocket);
    Cb_SocketJurnal->setChecked(Settings.SocketJurnal);
    Cb_SocketError->setChecked(Settings.SocketError);
    if (Settings.ServerSocket)
        NetServer.SetPort(*Settings.ServerSocket);
}

ServerSettings TfmNet::CollectServerSettings() const
{
    ServerSettings s;
    s.AutoSocket = Cb_AutoSocket->isChecked();
    s.SocketJurnal = Cb_SocketJurnal->isChecked();
    s.SocketError = Cb_SocketError->isChecked();
    // An edit never filled holds no choice of the user's, and neither does one left as
    // shown after a read that never reached the port: then the port stays as loaded.
    const bool userChoice = portEditFilled_ && (Settings.ServerSocket || Edit_ServerPort->text() != portEditShownText_);
    // Example, with no port loaded and the edit showing 5000 after FormShow: left unchanged,
    // ServerSocket stays empty; typed as 6000, 6000 is saved; typed as text that is not a whole
    // number, kDefaultServerPort is saved.
    s.ServerSocket =
        userChoice ? WholeNumber(Edit_ServerPort->text()).value_or(kDefaultServerPort) : Settings.ServerSocket;
    return s;
}

// Saves from the controls' current state, not from Settings, which keeps the values read at
// creation.
void TfmNet::SaveServerSettings() { CollectServerSettings().SaveSettings(); }

// ---- the listener ---------------------------------------------------------------

void TfmNet::SetStatus(bool running)
{
    // Switches the connect button's tooltip, the indicator colour and the Start/Stop caption
    // together; the running caption "Стоп" sits 6 pixels further left.
    Sb_Socket_Connect->setToolTip(running ? QStringLiteral("Отключиться от выбранного порта")
                                          : QStringLiteral("Подключиться к выбранному порту"));
    Indicator_Net->SetBrushColor(running ? kNetRunningColour : kStoppedColour);
    Lbl9->setText(running ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
    Lbl9->move(running ? 222 : 228, Lbl9->y());
}

void TfmNet::StartServer()
{
    Server.AttachClientEvents();
    // The stopped look is set first, so an ESocketError thrown anywhere in the try leaves it in
    // place. Only a successful Open switches to running and shows the pressed connect picture.
    SetStatus(false);
    try {
        // Port 0 would listen wherever the system likes: not a port the user chose.
        if (NetServer.Port() < 1 || NetServer.Port() > 65535)
            throw ESocketError(QStringLiteral("Socket error: port %1").arg(NetServer.Port()));
        NetServer.Open();
        SetStatus(true);
        Sb_Socket_Connect->SetImageIndex(NetImage::ConnectPressed);
    } catch (const ESocketError&) {
        // The stopped look stays; nothing is reported.
    }
    // The action record is cleared after both outcomes of the try.
    Server.ClearClientActions();
}

void TfmNet::Sb_Socket_ConnectClick()
{
    // A stopped indicator means start, through the reconnect path, which reads the port from the
    // edit. A running one means close the listener, show the stopped look and close every active
    // client.
    if (Indicator_Net->BrushColor() == kStoppedColour) {
        Sb_Socket_ReConnectClick();
        return;
    }
    NetServer.Close();
    SetStatus(false);
    Sb_Socket_Connect->SetImageIndex(NetImage::ConnectPressed);
    if (!Server.ActiveClients.isEmpty())
        CloseAllClients();
}

void TfmNet::Sb_Socket_ReConnectClick()
{
    // Closes first, then parses the port. Text that is not a whole number throws AppError with the
    // listener already closed and the clients dropped. A parsed port outside 1..65535 reaches
    // StartServer, which refuses it.
    NetServer.Close();
    if (!Server.ActiveClients.isEmpty())
        CloseAllClients();
    const QString text = Edit_ServerPort->text();
    const auto port = WholeNumber(text);
    if (!port)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    NetServer.SetPort(*port);
    StartServer();
}

void TfmNet::Edit_ServerPortChange()
{
    QPalette palette = Edit_ServerPort->palette();
    // PortColour gives a colour for the edit's text in BGR order, and ColorFromBgr turns it into a
    // QColor.
    palette.setColor(QPalette::Base, ColorFromBgr(PortColour(Edit_ServerPort->text())));
    Edit_ServerPort->setPalette(palette);
    // The window's style sheet sets every QLineEdit's background, and a style-sheet background
    // takes precedence over palette colours, so the same colour is repeated as the edit's own
    // style sheet.
    Edit_ServerPort->setStyleSheet(QStringLiteral("background: %1;").arg(palette.color(QPalette::Base).name()));
}

void TfmNet::CloseAllClients() { Server.CloseAllClients(); }

void TfmNet::CloseCheckedClients() { Server.CloseCheckedClients(); }

void TfmNet::Sb_CloseAllClick()
{
    // Closing is asked of ClientServer only when there are active clients.
    if (!Server.ActiveClients.isEmpty())
        CloseAllClients();
}

void TfmNet::Sb_CloseSelectClick()
{
    if (!Server.ActiveClients.isEmpty())
        CloseCheckedClients();
}

// ---- lists ----------------------------------------------------------------------

void TfmNet::FillActiveList()
{
    // Rebuilt from scratch on each ClientServer change. The flag stops the itemChanged handler
    // from copying the new check states back while items are added. Rows are fixed at 14 pixels to
    // match the item rule in the style sheet.
    fillingLists_ = true;
    UsersCheckListBox->clear();
    for (const ClientServer::ActiveClient& client : Server.ActiveClients) {
        auto* item = new QListWidgetItem(FromCp1251(client.name), UsersCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(client.checked ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(item->sizeHint().width(), 14));
    }
    fillingLists_ = false;
}

void TfmNet::FillUsersList()
{
    // One item per register entry, in register order, so a row number is the register index that
    // ShowUserProps, DeleteUser and ApplyProps use.
    fillingLists_ = true;
    UsersListBox->clear();
    for (int i = 0; i < Users.Count(); ++i) {
        auto* item = new QListWidgetItem(FromCp1251(Users.Text(i)), UsersListBox);
        item->setSizeHint(QSize(item->sizeHint().width(), 14));
    }
    fillingLists_ = false;
}

void TfmNet::FillClientActions()
{
    // Decodes each stored Windows-1251 line and replaces the memo's text with them, one line per
    // action.
    QStringList lines;
    for (const QByteArray& line : Server.ClientActions)
        lines << FromCp1251(line);
    ClientActionMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfmNet::SelectUser(int index)
{
    // Selects without running UsersListBoxClick, then shows the client's properties directly, so
    // Panel4's tooltip keeps its previous text.
    fillingLists_ = true;
    UsersListBox->setCurrentRow(index);
    fillingLists_ = false;
    ShowUserProps();
}

void TfmNet::Scroll(QListWidget* list, qint32& page)
{
    // ScrollPage, given the item count and the requested page, gives back the page to keep, which
    // is always stored, and whether and where to move. A move clears the selection, scrolls to the
    // bottom or puts the chosen item at the top, and makes it current, all with the handlers held
    // off.
    const PageMove move = ScrollPage(list->count(), page);
    page = move.page;
    if (!move.moved)
        return;
    fillingLists_ = true;
    list->clearSelection();
    if (move.toEnd) {
        list->scrollToBottom();
    } else if (QListWidgetItem* item = list->item(move.selected)) {
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    list->setCurrentRow(move.selected);
    fillingLists_ = false;
}

void TfmNet::ScrollActiveList() { Scroll(UsersCheckListBox, ActiveListPage); }

void TfmNet::ScrollUsersList()
{
    Scroll(UsersListBox, UsersListPage);
    // Shows the properties here, since the row change made during Scroll did not reach
    // UsersListBoxClick.
    ShowUserProps();
}

void TfmNet::SbScroll_1_UpClick()
{
    // Each arrow changes its page counter by one; Scroll then stores the page ScrollPage returns,
    // which may differ.
    --ActiveListPage;
    ScrollActiveList();
}

void TfmNet::SbScroll_1_DownClick()
{
    ++ActiveListPage;
    ScrollActiveList();
}

void TfmNet::SbScroll_2_UpClick()
{
    --UsersListPage;
    ScrollUsersList();
}

void TfmNet::SbScroll_2_DownClick()
{
    ++UsersListPage;
    ScrollUsersList();
}

// ---- the client editor ----------------------------------------------------------

void TfmNet::LoadUsers()
{
    // The guard refills the list box on every exit, also when the register's LoadUsers throws.
    auto fill = qScopeGuard([this] { FillUsersList(); });
    Users.LoadUsers();
}

void TfmNet::SaveUsers() { Users.SaveUsers(); }

void TfmNet::ShowUserProps()
{
    const int row = UsersListBox->currentRow();
    // Without a current row inside the register, nothing changes and the editor keeps the previous
    // client's values.
    if (row < 0 || row >= Users.Count())
        return;
    const TNetUser& user = *Users.Record(row);
    UserPasswLabeledEdit->setText(FromCp1251(user.Password()));
    for (int n = 1; n <= 4; ++n)
        CommandBox(n)->setChecked(user.Command(n));
    // Password, command boxes 1..4 (Command(1) to Command(4)) and the caption all come from
    // register entry row.
    Lbl7->setText(QStringLiteral("Клиент: ") + Quoted(FromCp1251(Users.Text(row))));
}

void TfmNet::UsersListBoxClick()
{
    ShowUserProps();
    const int row = UsersListBox->currentRow();
    // The tooltip is updated only for a row inside the register.
    if (row >= 0 && row < Users.Count())
        Panel4->setToolTip(QStringLiteral("Индивидуальные настройки сетевого клиента: ") +
                           Quoted(FromCp1251(Users.Text(row))));
}

void TfmNet::Sb_UserPlusClick()
{
    // Swaps the lower half of Panel_Net for the new-client panel: the registered list, its header
    // and the properties panel are hidden, and Panel7 moves up from y 720 to 184 to take their
    // place.
    UsersListBox->hide();
    Panel_1->hide();
    Panel4->hide();
    Panel7->raise();
    Panel7->move(19, 184);
    Panel7->show();
    Lbl11->setText(QStringLiteral("Новый клиент"));
    Edit_New->setFocus();
}

void TfmNet::Sb_OkClick()
{
    // The panel closes on every exit, including the error for a name that Windows-1251 cannot
    // encode, in which case nothing is added. Guards run in reverse order, so the list refresh
    // happens before the panel closes.
    auto closePanel = qScopeGuard([this] { Sb_CancelClick(); });
    const QString typed = Edit_New->text();
    const auto name = ToCp1251(typed);
    if (!name)
        throw AppError(QStringLiteral("Имя клиента содержит символ «%1», которого нет в кодировке Windows-1251: "
                                      "клиент не добавлен.")
                           .arg(FirstUnencodable(typed)));
    // Shown again also when the save fails: the register keeps the new client.
    auto refresh = qScopeGuard([this] {
        // Comparing counts refills the list and selects client 0 only when the register's size
        // differs from the list's.
        if (Users.Count() != UsersListBox->count()) {
            FillUsersList();
            SelectUser(0);
        }
    });
    Users.AddUser(*name);
}

void TfmNet::Sb_CancelClick()
{
    // Also the close path of Sb_OkClick and FormClose; clearing Edit_New makes the next open start
    // blank.
    Panel7->lower();
    Panel7->hide();
    Edit_New->clear();
    UsersListBox->show();
    Panel_1->show();
    Panel4->show();
}

void TfmNet::DelUserActionExecute()
{
    // The guard rebuilds the list on every exit. It selects client 0, or clears the client caption
    // when the register is now empty.
    auto refresh = qScopeGuard([this] {
        FillUsersList();
        if (Users.Count() > 0)
            SelectUser(0);
        else
            Lbl7->clear();
    });
    // The current row, -1 when nothing is selected, goes to ClientServer as it stands.
    Server.DeleteUser(UsersListBox->currentRow());
}

void TfmNet::UpdateUserPropActionExecute()
{
    const int row = UsersListBox->currentRow();
    const QString typed = UserPasswLabeledEdit->text();
    const auto password = ToCp1251(typed);
    // Nothing is written when the password holds a character outside Windows-1251.
    if (!password)
        throw AppError(QStringLiteral("Пароль содержит символ «%1», которого нет в кодировке Windows-1251: "
                                      "пароль не сохранён.")
                           .arg(FirstUnencodable(typed)));
    std::array<bool, 4> commands{};
    for (int n = 1; n <= 4; ++n)
        commands[size_t(n - 1)] = CommandBox(n)->isChecked();
    // commands[0..3] hold boxes 1..4; the row goes to the register unchecked, -1 when nothing is
    // selected.
    Users.ApplyProps(row, *password, commands);
}

// ---- drawing and dragging -------------------------------------------------------

void TfmNet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background artwork fills the window from its origin; the panels' translucent style-sheet
    // backgrounds let it show through.
    painter.drawPixmap(0, 0, NetWindowBackground());
}

void TfmNet::mousePressEvent(QMouseEvent* event)
{
    // A left press on the window's own surface starts a drag of the frameless window.
    if (event->buttons() & Qt::LeftButton)
        BeginWindowDrag(this, event->globalPosition().toPoint());
}

bool TfmNet::eventFilter(QObject* watched, QEvent* event)
{
    // Left presses that reach Panel_Net start the same drag and are consumed, so the panel drags
    // the window like the background does; everything else goes to TForm's filter.
    if (watched == Panel_Net && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            BeginWindowDrag(this, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}
