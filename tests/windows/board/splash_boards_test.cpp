/*
 * Checks that the splash's FormCreate finds the simulated boards into its hidden PageControl_USB,
 * and that FormDestroy sends each board's last report before the controller goes.
 * outputsWhenControllerWent equal to the report count shows that no report arrived after the
 * controller left.
 */
#include "support/simulated_boards.h"
#include "support/temp_hive.h"
#include "windows/board/my_data_frame.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QTabWidget>

namespace {
TEST(SplashBoards, SplashFindsTheBoardsAndTheirLastReportsGoOutBeforeTheController)
{
    TempHive hive;
    SimulatedBoards boards;
    auto second = boards.Add(2);
    auto ninth = boards.Add(9);

    auto* logo = new TfmLogo;
    logo->FormCreate();
    ASSERT_EQ(logo->PageControl_USB->count(), 2);
    EXPECT_EQ(logo->PageControl_USB->tabText(1), QStringLiteral("PID: 0009"));
    EXPECT_TRUE(logo->PageControl_USB->isHidden());

    auto* page = logo->PageControl_USB->widget(0)->findChild<TMyDataFrame*>();
    page->Cb_Out[2]->setChecked(true);
    page->Cb_Out[6]->setChecked(true);
    page->Timer_WorkTimer();
    // Boxes 2 and 6 give 0x20 | 0x08. After destruction, box 2's bit is cleared and box 6's kept,
    // and the ninth board, with nothing checked, sends 0x00.
    EXPECT_EQ(second->outputs.back()[2], 0x20 | 0x08);

    logo->FormDestroy();
    delete logo;
    for (const auto& board : {second, ninth}) {
        ASSERT_FALSE(board->outputs.empty());
        EXPECT_EQ(board->outputsWhenControllerWent, board->outputs.size());
    }
    EXPECT_EQ(second->outputs.back()[2], 0x08);
    EXPECT_EQ(ninth->outputs.back()[2], 0x00);
}
}  // namespace
