/*
 * Builds one board's test page and drives a TMyDevice it owns from a 100 ms timer. Each tick
 * writes the ten output check boxes into the device and runs one Update exchange. It then copies
 * the digital inputs, ExtraInput, frequency and seven analog values back into the widgets and
 * calls ShowLink. ShowLink restyles the state label and changes enable states only when the link
 * text changes. The destructor stops the timer before calling ClearOutputs.
 */
#include "windows/board/my_data_frame.h"

#include "board/page_text.h"
#include "platform/guard.h"
#include "widgets/form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

namespace {
QGroupBox* MakeGroupBox(QWidget* parent, const QString& title, const QRect& geometry)
{
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(geometry);
    return box;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Every edit sits at the same spot inside its 200 x 40 group box.
    edit->setGeometry(4, 14, 180, 22);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    edit->setFont(font);
    return edit;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}
}  // namespace

TMyDataFrame::TMyDataFrame(QWidget* owner, HidDeviceController* controller, std::uint16_t productId,
                           std::function<int()> languare)
    : QWidget(owner), device_(std::make_unique<TMyDevice>(controller)), languare_(std::move(languare))
{
    device_->ProductId = productId;
    setObjectName(QStringLiteral("MyDataFrame"));
    setGeometry(0, 0, 395, 483);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 2, 390, 450);
    PageControl1->setTabPosition(QTabWidget::South);
    TabSheet_Input = new QWidget;
    PageControl1->addTab(TabSheet_Input, QStringLiteral("Входа и Выходы"));

    GroupBox7 = MakeGroupBox(TabSheet_Input, QStringLiteral(" АЦП "), {4, 0, 200, 40});
    Edit_AD1 = MakeEdit(GroupBox7, QStringLiteral("Edit_AD1"));
    GroupBox8 = MakeGroupBox(TabSheet_Input, QStringLiteral(" Частота "), {4, 44, 200, 40});
    Edit_FQ1 = MakeEdit(GroupBox8, QStringLiteral("Edit_FQ1"));

    GroupBox1 = MakeGroupBox(TabSheet_Input, QStringLiteral(" Входа "), {4, 88, 157, 40});
    // Ten 14-pixel boxes sit side by side: input 1 at x 4, input 10 at x 130, inside the 157-pixel
    // group.
    for (int n = 1; n <= 10; ++n) {
        QCheckBox* input =
            MakeCheckBox(GroupBox1, QStringLiteral("Cb_Inp%1_1").arg(n), {}, {4 + 14 * (n - 1), 18, 14, 14});
        // These boxes show inputs rather than set them, so they take no clicks.
        input->setEnabled(false);
        Cb_Inp[static_cast<std::size_t>(n - 1)] = input;
    }

    GroupBox3 = MakeGroupBox(TabSheet_Input, QStringLiteral(" Выходы "), {4, 136, 117, 105});
    const std::array<QString, 5> captions{QStringLiteral("С.Д. охраны"), QStringLiteral("Пусто"),
                                          QStringLiteral("Пусто"), QStringLiteral("Switch"),
                                          QStringLiteral("Hard Killer")};
    // Outputs 1..5 stack 16 pixels apart inside GroupBox3, at y 18 to 82. Outputs 6..10 sit on the
    // sheet itself and are captioned with their own object names.
    for (int n = 1; n <= 5; ++n)
        Cb_Out[static_cast<std::size_t>(n - 1)] =
            MakeCheckBox(GroupBox3, QStringLiteral("Cb_Out%1_1").arg(n), captions[static_cast<std::size_t>(n - 1)],
                         {4, 2 + 16 * n, 110, 17});
    const std::array<QPoint, 5> onSheet{QPoint(152, 152), QPoint(152, 168), QPoint(152, 184), QPoint(152, 224),
                                        QPoint(152, 248)};
    for (int n = 6; n <= 10; ++n) {
        const QString name = QStringLiteral("Cb_Out%1_1").arg(n);
        Cb_Out[static_cast<std::size_t>(n - 1)] =
            MakeCheckBox(TabSheet_Input, name, name, {onSheet[static_cast<std::size_t>(n - 6)], QSize(97, 17)});
    }

    // Beside the analog and frequency boxes, where a glance at the values meets it.
    Lbl_State = new QLabel(TabSheet_Input);
    Lbl_State->setObjectName(QStringLiteral("Lbl_State"));
    Lbl_State->setGeometry(212, 4, 170, 80);
    Lbl_State->setWordWrap(true);
    Lbl_State->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Called once before the first tick, so the label holds the link text from the start.
    ShowLink();

    Timer_Work = GuardedTimer(this, 100, [this] { Timer_WorkTimer(); });
    Timer_Work->start();
}

TMyDataFrame::~TMyDataFrame()
{
    // Stopping the timer first keeps a tick from running between here and ClearOutputs.
    Timer_Work->stop();
    Guarded([this] { ClearOutputs(); });
}

void TMyDataFrame::Timer_WorkTimer()
{
    // Outputs are set before Update so the exchange carries the current check boxes; inputs are
    // read only after it.
    for (int k = 0; k < 10; ++k)
        device_->SetDOutput(k, Cb_Out[static_cast<std::size_t>(k)]->isChecked());
    device_->Update();

    // Box 9 shows DInput 8 and box 10 shows ExtraInput; boxes 1..8 are filled in the loop below.
    Cb_Inp[8]->setChecked(device_->GetDInput(8));
    Cb_Inp[9]->setChecked(device_->ExtraInput);
    Edit_FQ1->setText(FormatFrequency(device_->Frequency));
    std::array<std::uint8_t, 7> analog{};
    for (int k = 0; k < 7; ++k)
        analog[static_cast<std::size_t>(k)] = device_->GetAInput(k);
    Edit_AD1->setText(FormatAnalogInputs(analog));
    for (int k = 0; k < 8; ++k)
        Cb_Inp[static_cast<std::size_t>(k)]->setChecked(device_->GetDInput(k));
    ShowLink();
}

void TMyDataFrame::ShowLink()
{
    using State = BoardLink::State;
    const BoardLink& link = device_->Link();
    const QString text = BoardLinkText(link, languare_ ? languare_() : 0);
    // An unchanged text leaves the label, its style and every enable state as they were.
    if (text == Lbl_State->text())
        return;
    Lbl_State->setText(text);
    const bool current = link.state == State::Answering;
    // Only these four states disable the outputs; any other state, Waiting included, leaves them
    // usable.
    const bool reachable = link.state != State::NoAccess && link.state != State::Busy &&
                           link.state != State::CannotOpen && link.state != State::NotTheBoard;
    // trouble selects the page control's red bold rule for Lbl_State; Answering and Waiting clear
    // it.
    Lbl_State->setProperty("trouble", !current && link.state != State::Waiting);
    // Qt does not re-match property selectors on its own, so unpolish and polish apply the new
    // value.
    Lbl_State->style()->unpolish(Lbl_State);
    Lbl_State->style()->polish(Lbl_State);
    for (QWidget* values :
         {static_cast<QWidget*>(GroupBox7), static_cast<QWidget*>(GroupBox8), static_cast<QWidget*>(GroupBox1)})
        values->setEnabled(current);
    for (QCheckBox* output : Cb_Out)
        output->setEnabled(reachable);
}

void TMyDataFrame::ClearOutputs()
{
    // SendOnSet is cleared around the five SetDOutput calls, so the single Update below is the one
    // exchange. Its earlier value is put back afterwards.
    const bool sendOnSet = device_->SendOnSet;
    device_->SendOnSet = false;
    for (int k = 0; k <= 4; ++k)
        device_->SetDOutput(k, false);
    device_->Update();
    device_->SendOnSet = sendOnSet;
}
