#pragma once
// The test page of one board: its inputs, analog values and frequency, and switches
// for its outputs. The page exchanges reports with its board every 100 ms from its
// creation to its destruction, shown or not; at destruction it sends a last report
// with outputs 0..4 off. A line beside the values says, in the program's language,
// whether the board answers, since when it has not, or why it cannot be reached; the
// values are greyed while they are not the board's current ones, and the outputs while
// the board cannot be opened.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "board/my_device.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class HidDeviceController;

class TMyDataFrame : public QWidget {
    Q_OBJECT
public:
    // languare gives the program's language when the page writes its state (0 English,
    // 1 Russian); without it the page speaks English.
    TMyDataFrame(QWidget* owner, HidDeviceController* controller, std::uint16_t productId,
                 std::function<int()> languare = {});
    ~TMyDataFrame() override;

    // Switches outputs 0..4 off with one exchange, whatever SendOnSet says.
    void ClearOutputs();
    void Timer_WorkTimer();

    TMyDevice& Device() { return *device_; }

    QTimer* Timer_Work;
    QTabWidget* PageControl1;
    QWidget* TabSheet_Input;
    QGroupBox* GroupBox7;
    QLineEdit* Edit_AD1;
    QGroupBox* GroupBox8;
    QLineEdit* Edit_FQ1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox3;
    // Cb_Inp1_1 .. Cb_Inp10_1: DInputs 0..8, then ExtraInput.
    std::array<QCheckBox*, 10> Cb_Inp{};
    // Cb_Out1_1 .. Cb_Out10_1: outputs 0..9.
    std::array<QCheckBox*, 10> Cb_Out{};
    // The state of the board's link.
    QLabel* Lbl_State;

private:
    void ShowLink();

    std::unique_ptr<TMyDevice> device_;
    std::function<int()> languare_;
};
