#pragma once
// The web access window: the settings for reaching the attraction from a phone's
// browser, the PC's addresses and the two access URLs, and the start and stop of the
// HTTP listener, whose state shows in the main window's web light.
#include "platform/http_listener.h"
#include "widgets/form.h"

#include <QPoint>
#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class TBitmapList;
class TImageControl;
class WebAccessRule;
struct WebSettings;

class TfmWebServer : public TForm {
    Q_OBJECT
public:
    TfmWebServer();
    ~TfmWebServer() override;

    void FormCreate() override;
    void StoreSettings() override;

    // The pictures come from the main window's shared lists.
    void SetBitmapLists(const TBitmapList* yellow, const TBitmapList* btn);

    // The HTTP listener was started and not stopped since.
    bool WebRunning = false;
    bool UserOK = false;
    bool AdminOK = false;
    bool ConnectHover = false;
    bool IpUpHover = false;
    bool IpDownHover = false;
    bool CloseHover = false;
    bool ConnectPressed = false;
    bool ClosePressed = false;

    void Sb_CloseClick();
    void Sb_Web_ConnectClick();
    void Cb_UserClick();
    void Cb_AdminClick();
    void ListBox_IPDblClick();
    void Sb_IP_UpClick();
    void Sb_IP_DownClick();
    void Timer_WorkTimer();

    void FillAddressList();
    void UpdateUserUrl();
    void UpdateAdminUrl();
    void ShowUserAccess();
    void HideUserAccess();
    void ShowAdminAccess();
    void HideAdminAccess();

    // The port being listened on (0 while stopped).
    int ListenerPort() const { return listener_.Port(); }

    TImageControl* Img_Fon = nullptr;
    QLabel* Lbl_Ghost_Title = nullptr;
    TImageControl* Sb_Close = nullptr;
    QGroupBox* GB_1 = nullptr;
    QGroupBox* GB_2 = nullptr;
    QListWidget* ListBox_IP = nullptr;
    QLabel* Lbl_12 = nullptr;

    QCheckBox* Cb_Web_Autoconnect = nullptr;
    QLabel* Lbl_Port = nullptr;
    QLabel* Lbl_Page = nullptr;
    QLabel* Lbl_IP = nullptr;
    QWidget* Panel_IP = nullptr;
    QLineEdit* Edit_Port = nullptr;
    QLineEdit* Edit_Page = nullptr;
    QLineEdit* Edit_IP = nullptr;
    TImageControl* Sb_IP_Up = nullptr;
    TImageControl* Sb_IP_Down = nullptr;

    TImageControl* Cb_User = nullptr;
    QLabel* Lbl_User = nullptr;
    QLabel* Lbl_User_Login = nullptr;
    QLabel* Lbl_User_Pass = nullptr;
    QLineEdit* Edit_User_Login = nullptr;
    QLineEdit* Edit_User_Pass = nullptr;
    QLabel* Lbl_User_URL = nullptr;
    QLineEdit* Edit_User_URL = nullptr;

    TImageControl* Cb_Admin = nullptr;
    QLabel* Lbl_Admin = nullptr;
    QLabel* Lbl_Admin_Login = nullptr;
    QLabel* Lbl_Admin_Pass = nullptr;
    QLineEdit* Edit_Admin_Login = nullptr;
    QLineEdit* Edit_Admin_Pass = nullptr;
    QLabel* Lbl_Admin_URL = nullptr;
    QLineEdit* Edit_Admin_URL = nullptr;

    QLabel* Lbl_Web_Connect = nullptr;
    TImageControl* Sb_Web_Connect = nullptr;
    TImageControl* Img_09 = nullptr;
    TImageControl* Img_12 = nullptr;

    QLabel* Lbl_User_Dostup_1 = nullptr;
    QLabel* Lbl_User_Dostup_2 = nullptr;
    QLabel* Lbl_User_Dostup_3 = nullptr;
    QLabel* Lbl_Admin_Dostup_1 = nullptr;
    QLabel* Lbl_Admin_Dostup_2 = nullptr;
    QLabel* Lbl_Admin_Dostup_3 = nullptr;
    // Ghosts 1..8, then the attraction (Cb_Web_User_50 / Cb_Web_Admin_50).
    std::array<QCheckBox*, 9> Cb_Web_User{};
    std::array<QCheckBox*, 9> Cb_Web_Admin{};

    QTimer* Timer_Work = nullptr;

protected:
    void FormShow() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BindHandlers();
    void ApplySettings(const WebSettings& settings);
    WebSettings CollectSettings() const;
    void ShowRunningLook();
    void ShowStoppedLook();
    void ShowRoleSwitches();
    bool StartListener();

    HttpListener listener_;
    std::optional<QPoint> dragOffset_;  // while the window is moved by hand
};

extern TfmWebServer* fmWebServer;
