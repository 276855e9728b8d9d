/*
 * Checks the built main menu scene: the nodes that the controllers rely on must exist and be
 * stacked in the right order, and buttons and a pop-up panel must keep to their size limits. Both
 * tests call LoadMenu before they use menu and popUps. The size test opens a pop-up and the store
 * first, so that their buttons are part of the tree when it is walked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "progression/MainMenuView.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

class MainMenuViewTest : public MainMenuFixture {
 protected:
  // Every active button under the node, depth first.
  static void Buttons(Node* node, std::vector<Node*>& out) {
    // An inactive node ends the walk for its whole subtree, so hidden buttons are not measured.
    if (!node->ActiveInHierarchy()) return;
    if (node->button()) out.push_back(node);
    for (auto& child : node->Children()) Buttons(child.get(), out);
  }
};

TEST_F(MainMenuViewTest, TheFrameHoldsEveryPartTheControllersUse) {
  LoadMenu();
  for (int i = 0; i < kScreenCount; ++i) {
    Node* slot = menu->gameScreens[static_cast<size_t>(i)];
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Name(), MainMenuView::ScreenSlotName(i));
  }
  for (Node* part :
       {menu->topBarBack, menu->topBarSettings, menu->storeScreen, menu->fadeScreen,
        menu->coinAnimTarget, menu->starAnimTarget, menu->mainCanvas, popUps->popUpParent}) {
    EXPECT_NE(part, nullptr);
  }
  EXPECT_NE(menu->fadeScreenAnimator, nullptr);
  EXPECT_TRUE(driver.engine().templates().Has(menu->flyingCoinTemplate));
  EXPECT_TRUE(driver.engine().templates().Has(menu->flyingStarTemplate));
  EXPECT_EQ(popUps->popupInfos.size(), PopUpManager::PopUpIds().size());
  // The pop-ups and the fade lie above the screens and the header.
  EXPECT_GT(popUps->popUpParent->SiblingIndex(), driver.Find("safeArea")->SiblingIndex());
  // The last sibling has index ChildCount() - 1, so nothing on the canvas lies above the fade.
  EXPECT_EQ(menu->fadeScreen->SiblingIndex(), static_cast<int>(menu->mainCanvas->ChildCount()) - 1);
}

TEST_F(MainMenuViewTest, TouchTargetsAreLargeEnoughAndPanelsNarrowEnough) {
  LoadMenu();
  popUps->OpenNoInternetPopUp(nullptr);
  menu->OpenStore();
  menu->topBarBack->SetActive(true);
  // The opening animation has to end first, since the panel's scale is compared with exactly 1
  // below.
  driver.Advance(0.3);
  std::vector<Node*> buttons;
  Buttons(driver.engine().sceneRoot(), buttons);
  // Without a lower bound, an empty list would let the size loop pass without checking a button.
  ASSERT_GE(buttons.size(), 6u);
  for (Node* button : buttons) {
    const Rect r = button->WorldRect();
    EXPECT_GE(r.width, 132.f) << button->Path();
    EXPECT_GE(r.height, 132.f) << button->Path();
  }
  Node* panel = driver.Find("PopUpNoInternet/panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_LE(panel->WorldRect().width, 960.f);
  EXPECT_EQ(panel->localScale(), (Vec3{1, 1, 1})) << "the opening ends at full size";
}

}  // namespace
}  // namespace marbleth
