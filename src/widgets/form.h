#pragma once
// Base of the program's windows: a top-level widget with create, destroy, show and
// close handlers, shown plainly or modally. Windows are created once at start-up and
// live for the whole run; closing a window only hides it.
#include <QWidget>

class QEventLoop;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Run once by the program right after construction / right before destruction.
    virtual void FormCreate() {}
    virtual void FormDestroy() {}

    // Runs the show handler, then shows the window.
    void Show();
    // Shows the window application-modal and returns when it is closed or hidden.
    // Timers of every window keep running meanwhile. Asked from inside a socket,
    // listener or timer callback, it is shown after that callback has returned.
    void ShowModal();
    bool IsModalShowing() const { return modalLoop_ != nullptr; }

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    // Called by a show handler that finds the program ending: the window stays hidden.
    void CancelShow() { showCancelled_ = true; }

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QEventLoop* modalLoop_ = nullptr;
    bool showCancelled_ = false;
};
