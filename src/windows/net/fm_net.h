/*
 * Declares the server console window, which keeps the user register, the settings read at creation
 * and the ClientServer built on them. The control pointers are filled by BuildControls and owned
 * as Qt children of the window or its panels. Member order matters: Server is constructed from
 * Users, and NetServer aliases Server's socket, so both must follow what they use. The private
 * flags record whether code is repopulating the lists and what the port edit showed, so handlers
 * and the settings save can tell the user's actions from the window's own.
 */
#pragma once
// The client server window: the operator's console of the TCP server of the client
// protocol. It owns the server and the register of clients; the protocol itself lives
// in ClientServer, the register in UserRegister.
#include "netserver/client_server.h"
#include "netserver/server_settings.h"
#include "netserver/user_register.h"
#include "widgets/form.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TImageControl;
class TShape;

class TfmNet : public TForm {
    Q_OBJECT
public:
    TfmNet();
    ~TfmNet() override;

    void FormCreate() override;
    void StoreSettings() override;

    UserRegister Users;
    ServerSettings Settings;  // as read at creation
    // Declared after Users because it is constructed with a reference to it and with the window.
    ClientServer Server{Users, this};
    // A reference to Server's own socket; valid only because Server is declared first.
    ServerSocket& NetServer = Server.NetServer;

    // Set and cleared by left mouse down and up on the connect and reconnect buttons.
    bool ConnectPressed = false;
    bool ReConnectPressed = false;
    // Reset to false on every show.
    bool PropsPanelEntered = false;
    // The scroll page of each list; the arrows step it by one and Scroll replaces it with the page
    // ScrollPage returns.
    qint32 ActiveListPage = 0;
    qint32 UsersListPage = 0;

    // Handlers.
    void Sb_Socket_ConnectClick();
    void Sb_Socket_ReConnectClick();
    void Edit_ServerPortChange();
    void Sb_CloseAllClick();
    void Sb_CloseSelectClick();
    void SbScroll_1_UpClick();
    void SbScroll_1_DownClick();
    void SbScroll_2_UpClick();
    void SbScroll_2_DownClick();
    void Timer_WorkTimer();
    void Sb_CloseClick();
    void UsersListBoxClick();
    void Sb_UserPlusClick();
    void Sb_OkClick();
    void Sb_CancelClick();
    void DelUserActionExecute();
    void UpdateUserPropActionExecute();

    // Methods.
    void LoadUsers();
    void SaveUsers();
    void ShowUserProps();
    void StartServer();
    void CloseAllClients();
    void CloseCheckedClients();
    void ScrollActiveList();
    void ScrollUsersList();
    void SaveServerSettings();

    // Controls.
    QLabel* Lbl_Title_1;
    TImageControl* Sb_Close;
    QWidget* Panel_Net;
    QWidget* Panel_3;
    QLabel* Lbl24;
    TImageControl* Sb_SendSelect;
    TImageControl* Sb_SendAll;
    TImageControl* Sb_CloseSelect;
    TImageControl* Sb_CloseAll;
    QListWidget* UsersCheckListBox;
    QWidget* Panel_Scroll_1;
    TImageControl* SbScroll_1_Up;
    TImageControl* SbScroll_1_Down;
    QWidget* Panel6;
    QWidget* Panel_Indicator_Net;
    TShape* Indicator_Net;
    QCheckBox* Cb_AutoSocket;
    QLabel* Lbl8;
    QCheckBox* Cb_SocketJurnal;
    QCheckBox* Cb_SocketError;
    QLabel* Lbl10;
    QWidget* Panel_ServerPort;
    QLineEdit* Edit_ServerPort;
    QLabel* Lbl9;
    TImageControl* Sb_Socket_Connect;
    QLabel* Lbl12;
    TImageControl* Sb_Socket_ReConnect;
    QWidget* Panel_1;
    QLabel* Lbl23;
    TImageControl* Sb_UserMinus;
    TImageControl* Sb_UserPlus;
    QListWidget* UsersListBox;
    QWidget* Panel_Scroll_2;
    TImageControl* SbScroll_2_Up;
    TImageControl* SbScroll_2_Down;
    QWidget* Panel4;
    QLabel* Lbl7;
    QLabel* Lbl6;
    QLineEdit* UserPasswLabeledEdit;
    QLabel* Lbl1;
    QCheckBox* Command1CheckBox;
    QCheckBox* Command2CheckBox;
    QCheckBox* Command3CheckBox;
    QCheckBox* Command4CheckBox;
    QWidget* Panel7;
    QLabel* Lbl11;
    QLineEdit* Edit_New;
    QPushButton* Sb_Ok;
    QPushButton* Sb_Cancel;
    QLabel* Lbl_Actions;
    QPlainTextEdit* ClientActionMemo;
    QTimer* Timer_Work;

protected:
    void FormShow() override;
    void FormClose() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowServerSettings();
    ServerSettings CollectServerSettings() const;
    void SetStatus(bool running);
    void FillActiveList();
    void FillUsersList();
    void FillClientActions();
    void SelectUser(int index);
    void Scroll(QListWidget* list, qint32& page);
    // n from 1 to 4 gives Command1CheckBox to Command4CheckBox.
    QCheckBox* CommandBox(int n) const;
    // True while code fills or selects in the two list boxes, so their change handlers do nothing.
    bool fillingLists_ = false;
    // The port edit holds the loaded port only from the window's first show on.
    bool portEditFilled_ = false;
    QString portEditShownText_;  // what the show put into the port edit
};

// Defined as null in the window's source file.
extern TfmNet* fmNet;
