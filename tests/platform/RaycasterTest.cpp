/*
 * Stacks 400x400 image cards on a headless engine and asks the input dispatcher which node, or
 * which button, lies at a canvas point. Tests build their tree mostly through Card, change one
 * property at a time and ask again. No frame is stepped in between, so each answer must follow the
 * tree as it stands at the call. Nearly all cards share one centre, which leaves order, filters
 * and scale to decide the hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Raycaster.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

// A card centred here spans x 340..740 and y 760..1160, with y growing upwards.
constexpr Vec2 kMiddle{540, 960};

class RaycasterTest : public ::testing::Test {
 protected:
  // A 400x400 image in the middle of the canvas.
  Node* Card(const std::string& name, Node* parent = nullptr) {
    Node* n = (parent ? parent : driver.engine().sceneRoot())->CreateChild(name);
    n->SetFixed({0.5f, 0.5f}, {400, 400});
    n->AddImage();
    return n;
  }
  Node* Hit(Vec2 p = kMiddle) { return driver.engine().input().Raycast(p); }

  TestDriver driver;
};

TEST_F(RaycasterTest, LaterSiblingsAndChildrenLieAbove) {
  Node* back = Card("Back");
  Node* front = Card("Front");
  EXPECT_EQ(Hit(), front);

  front->SetAsFirstSibling();
  EXPECT_EQ(Hit(), back);

  Node* child = Card("Child", front);
  // Child is the newest node, yet Back wins because Front, its parent, is still the first sibling.
  EXPECT_EQ(Hit(), back) << "a child rises with its parent only";
  front->SetAsLastSibling();
  EXPECT_EQ(Hit(), child);
}

TEST_F(RaycasterTest, OwnSortingOrderLiesAboveTheRest) {
  Node* low = Card("Low");
  Node* high = Card("High");
  // High was created later and would win by sibling order; the order of 5 lifts Low over it.
  low->SetSortingOrder(5);
  EXPECT_EQ(Hit(), low);
  Card("InsideLow", low);
  EXPECT_EQ(Hit()->Name(), "InsideLow");
  high->SetSortingOrder(6);
  EXPECT_EQ(Hit(), high);
  high->ClearSortingOrder();
  low->ClearSortingOrder();
  EXPECT_EQ(Hit(), high);
}

TEST_F(RaycasterTest, TransparentImagesGroupsAndInactiveNodesLetTapsThrough) {
  Node* back = Card("Back");
  Node* front = Card("Front");
  front->image()->SetRaycastTarget(false);
  EXPECT_EQ(Hit(), back);

  front->image()->SetRaycastTarget(true);
  Node* inner = Card("Inner", front);
  // Inner's own image is still a raycast target, so only the group on its parent can make the
  // point fall through to Back.
  front->AddCanvasGroup()->SetBlocksRaycasts(false);
  EXPECT_EQ(Hit(), back) << "the group's whole subtree is transparent";
  EXPECT_NE(inner, nullptr);

  front->canvasGroup()->SetBlocksRaycasts(true);
  front->canvasGroup()->SetAlpha(0);
  EXPECT_EQ(Hit(), inner) << "an invisible group still takes taps";

  front->SetActive(false);
  EXPECT_EQ(Hit(), back);
}

TEST_F(RaycasterTest, OnlyPointsInsideTheRectangleAndInsideMasksHit) {
  Node* card = Card("Card");
  EXPECT_EQ(Hit({340, 760}), card);  // bottom-left corner
  EXPECT_EQ(Hit({339, 760}), nullptr);

  Node* outside = card->CreateChild("Outside");
  // The anchor serves as the pivot too: the right edge lies at 740 + 100 = 840, so the node spans
  // x 640..840. The probe at 840 therefore also shows that the right edge counts as inside.
  outside->SetFixed({1, 0.5f}, {200, 100}, {100, 0});  // half outside the card
  outside->AddImage();
  EXPECT_EQ(Hit({840, 960}), outside);
  // The mask cuts the child at the card's right edge, x 740: 840 misses now, while 700 lies in
  // both rectangles.
  card->SetMask(true);
  EXPECT_EQ(Hit({840, 960}), nullptr);
  EXPECT_EQ(Hit({700, 960}), outside);
}

TEST_F(RaycasterTest, AButtonWithoutAnImageTakesTapsOnItsRectangle) {
  Node* plain = driver.engine().sceneRoot()->CreateChild("Plain");
  plain->SetFixed({0.5f, 0.5f}, {100, 100});
  plain->AddButton();
  EXPECT_EQ(Hit(), plain);
}

TEST_F(RaycasterTest, ButtonAtFindsTheNearestButtonAboveTheHitAndTellsWhenBlocked) {
  Node* buttonNode = Card("Button");
  Button* button = buttonNode->AddButton();
  // The label lies on top and takes the hit, so the button is found by going up to its parent.
  Card("Label", buttonNode)->image()->SetRaycastTarget(true);
  bool blocked = true;
  EXPECT_EQ(driver.engine().input().ButtonAt(kMiddle, &blocked), button);
  EXPECT_FALSE(blocked);

  // A disabled button is still returned, with blocked set, so the caller can tell it from a point
  // without a button.
  button->SetInteractable(false);
  EXPECT_EQ(driver.engine().input().ButtonAt(kMiddle, &blocked), button);
  EXPECT_TRUE(blocked);

  button->SetInteractable(true);
  // The button's own flag is on again, so the block can come only from the group on its ancestor.
  driver.engine().sceneRoot()->AddCanvasGroup()->SetInteractable(false);
  EXPECT_EQ(driver.engine().input().ButtonAt(kMiddle, &blocked), button);
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(Raycaster::IsInteractable(buttonNode));
}

TEST_F(RaycasterTest, ASortingOrderBelowTheDefaultLiesUnderUnsortedSiblings) {
  Node* back = Card("Back");
  Node* under = Card("Under");
  under->SetSortingOrder(-1);
  EXPECT_EQ(Hit(), back);
  Node* inside = Card("InsideUnder", under);
  EXPECT_EQ(Hit(), back) << "its subtree goes down with it";
  under->SetSortingOrder(0);
  EXPECT_EQ(Hit(), inside) << "order 0 ties with the unsorted: sibling order decides";
  back->SetSortingOrder(-1);
  under->ClearSortingOrder();
  EXPECT_EQ(Hit(), inside);
}

TEST_F(RaycasterTest, ScaleShrinksTheHitAreaAndANodeScaledToZeroIsNotHit) {
  Node* back = Card("Back");
  Node* front = Card("Front");
  Node* child = Card("Child", front);
  // Under the half scale of Front this is 50 wide, reaching 25 from the centre, so a point 90 to
  // the right hits Front and not the child.
  child->SetSizeDelta({100, 100});
  front->SetLocalScale({0.5f, 0.5f, 1});  // 200 x 200 around the centre
  EXPECT_EQ(Hit(), child);
  EXPECT_EQ(Hit(kMiddle + Vec2{150, 0}), back) << "outside the scaled card";
  EXPECT_EQ(Hit(kMiddle + Vec2{90, 0}), front);

  front->SetLocalScale({0, 0, 1});
  EXPECT_EQ(Hit(), back) << "a node scaled to 0 and its children take no taps";
  front->SetLocalScale({1, 1, 1});
  // One axis at zero is enough to take the child out of hit testing.
  child->SetLocalScale({0, 1, 1});
  EXPECT_EQ(Hit(), front);
}

}  // namespace
}  // namespace marbleth
