/*
 * Drives scroll views with drags, wheel turns, keys and taps and checks where their content ends
 * up. Make builds the viewport and its content and runs one frame; after that a test sends input
 * and reads the content's offset, which is 0 at the top and grows to the content height less the
 * view height at the bottom. The vertical normalized position runs the other way, from 1 at the
 * top to 0 at the bottom. The later fixtures build on Make, one with a button on the content, the
 * other with a list that reuses its cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ScrollView.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

using Log = std::vector<std::string>;

// A masked 500 x 500 viewport at the canvas centre (x 290..790, y 710..1210)
// whose content is pinned at its top-left corner.
class ScrollViewTest : public ::testing::Test {
 protected:
  // Each call overwrites content, so a test with two views must save the first pointer before it
  // makes the second.
  ScrollView* Make(Vec2 contentSize) {
    Node* view = driver.engine().sceneRoot()->CreateChild("Viewport");
    view->SetFixed({0.5f, 0.5f}, {500, 500});
    view->SetMask(true);
    view->AddImage();
    content = view->CreateChild("Content");
    // Anchor and pivot are both the top-left corner, so the anchored position is the distance from
    // the view's corner: y 300 means the content has moved up by 300.
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta(contentSize);
    content->AddImage();
    auto* scroll = view->AddBehaviour<ScrollView>();
    scroll->SetContent(content);
    driver.Step();
    return scroll;
  }

  TestDriver driver;
  Node* content = nullptr;
};

TEST_F(ScrollViewTest, ClampedContentFollowsTheDragAndStopsAtEitherEnd) {
  ScrollView* scroll = Make({500, 1500});
  scroll->movement = ScrollMovement::Clamped;
  // Without inertia the content stays where the drag left it, which allows exact comparisons.
  scroll->inertia = false;
  float reported = 0;
  // Adds up the moves that listeners are told of. They are the applied ones: 300 + 700 - 1000
  // gives 0, while the pointer's own 300 + 2000 - 4100 would not.
  scroll->onValueChanged.push_back([&](Vec2 moved) { reported += moved.y; });
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "top shown first";

  driver.Drag({540, 800}, {540, 1100});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.f);
  // The range is 1500 - 500 = 1000, and 300 of it is scrolled: 1 - 300 / 1000 = 0.7.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.7f, 1e-5f);
  EXPECT_FALSE(scroll->dragging());

  driver.Drag({540, 800}, {540, 2800});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000.f) << "bottom edge reached, no gap";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);

  driver.Drag({540, 1100}, {540, -3000});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f) << "back at the top, no gap";
  EXPECT_FLOAT_EQ(reported, 0.f) << "listeners saw every applied move";
}

TEST_F(ScrollViewTest, SwitchedOffAxisAndContentThatFitsStayPut) {
  ScrollView* scroll = Make({2000, 400});  // wider than the view, lower than it
  scroll->horizontal = false;
  scroll->inertia = false;

  // The drag goes 400 left and 100 up. The x axis is switched off, and in y the content of 400
  // fits the view of 500, so neither part moves it.
  driver.Drag({540, 900}, {140, 1000});
  EXPECT_EQ(content->anchoredPosition(), (Vec2{0, 0}));

  scroll->horizontal = true;
  driver.Drag({540, 900}, {140, 1000});
  EXPECT_EQ(content->anchoredPosition(), (Vec2{-400, 0})) << "only x moves";
}

TEST_F(ScrollViewTest, NormalizedPositionPlacesTheContent) {
  ScrollView* scroll = Make({500, 1500});
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000.f);
  // (1 - 0.25) * 1000 = 750.
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 750.f);
  // Values beyond 1 are clamped to 1, the top.
  scroll->SetVerticalNormalizedPosition(7.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);
  // The content is as wide as the view, so there is no range to divide by and 0 is reported.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.f) << "fits across";
}

TEST_F(ScrollViewTest, DestroyedContentStopsScrolling) {
  ScrollView* scroll = Make({500, 1500});
  driver.engine().Destroy(content);
  driver.Step();
  EXPECT_EQ(scroll->content(), nullptr);
  // The drag over the empty view must do no harm, and ScrollBy, which returns the move it applied,
  // reports none.
  driver.Drag({540, 800}, {540, 1100});
  EXPECT_EQ(scroll->ScrollBy({0, 50}), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, AnElasticPullGoesPastTheEndAgainstResistanceAndSpringsBack) {
  ScrollView* scroll = Make({500, 1500});
  scroll->inertia = false;
  std::vector<float> during;
  // The position is recorded during the drag, because the spring pulls the content back once the
  // pointer is up.
  scroll->onValueChanged.push_back(
      [&](Vec2) { during.push_back(scroll->verticalNormalizedPosition()); });
  driver.Drag({540, 1100}, {540, 700}, 4);  // pulls the top down by 400
  ASSERT_FALSE(during.empty());
  EXPECT_GT(*std::max_element(during.begin(), during.end()), 1.f) << "past the top while dragged";
  // Below its top position the content has a negative y, so the sign is turned to get the length
  // of the pull.
  float pulled = -content->anchoredPosition().y;
  EXPECT_GT(pulled, 50.f);
  EXPECT_LT(pulled, 400.f) << "resistance: less than the pointer moved";

  driver.Advance(1.0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "sprung back to the top";
  EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, AFlingGoesOnSlowsDownAndAPressStopsIt) {
  // The range of 4500 is long enough that the fling slows down by itself and does not run into the
  // end.
  ScrollView* scroll = Make({500, 5000});
  driver.Drag({540, 800}, {540, 1000}, 4);  // 50 units a frame: 3000 a second
  EXPECT_GT(scroll->velocity().y, 1000.f);
  float released = content->anchoredPosition().y;
  driver.Step();
  // The distance covered in the first frame after the release, to compare with that of a single
  // frame half a second later.
  float first = content->anchoredPosition().y - released;
  EXPECT_GT(first, 10.f) << "goes on after the release";
  driver.Advance(0.5);
  float later = content->anchoredPosition().y;
  driver.Step();
  EXPECT_LT(content->anchoredPosition().y - later, first) << "slower";

  Engine& e = driver.engine();
  // Only the press is sent, and the pointer stays down for the frames below, to show that the
  // content is held still. Posting it makes it arrive at the start of the next frame.
  e.Post([&] { e.PointerDown(7, {540, 960}); });
  driver.Step();
  EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
  float caught = content->anchoredPosition().y;
  driver.StepFrames(10);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, caught);
  e.Post([&] { e.PointerUp(7, {540, 960}); });
  driver.Step();

  // A negative y velocity moves the content back towards its top.
  scroll->SetVelocity({0, -2000});
  driver.StepFrames(5);
  EXPECT_LT(content->anchoredPosition().y, caught) << "a set velocity flings it";
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(scroll->velocity(), (Vec2{0, 0})) << "a jump stops the motion";
  // Half of the range: 0.5 * (5000 - 500) = 2250.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2250.f);
}

TEST_F(ScrollViewTest, ClampedContentFlungAtAnEndStopsThere) {
  ScrollView* scroll = Make({500, 1500});
  scroll->movement = ScrollMovement::Clamped;
  // At this speed one frame of 1/60 s covers about 833, so the end at 1000 is soon reached, and
  // the velocity must be cleared there.
  scroll->SetVelocity({0, 50000});
  driver.Advance(1.0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000.f);
  EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, TheWheelAndTheScrollKeysMoveTheViewUnderOrLastUnderThePointer) {
  ScrollView* scroll = Make({500, 1500});
  Log keys;
  driver.engine().AddKeyListener([&](const KeyEvent& k) {
    if (k.down) keys.push_back(k.key);
  });
  driver.PressKey("PageDown");
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f) << "no focus yet: only the listeners";
  EXPECT_EQ(keys, (Log{"PageDown"}));

  // Besides moving the content by 120, the wheel gives the view the key focus that the first
  // PageDown lacked.
  driver.Wheel({540, 960}, 120);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 120.f)
      << "a turn towards the player shows more below";
  // A wheel turn elsewhere does not take the focus away: the next PageDown still moves the view.
  driver.Wheel({100, 100}, 120);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 120.f) << "not over the view";

  driver.PressKey("PageDown");
  // A page is the view's height: 120 + 500 = 620. In the same way PageUp goes from the end at 1000
  // to 500.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 620.f);
  driver.PressKey("End");
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
  driver.PressKey("PageUp");
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500.f);
  driver.PressKey("Home");
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  driver.PressKey("a");
  EXPECT_EQ(keys, (Log{"PageDown", "a"})) << "the view took its keys; others go on";

  // The wheel stops at the end even though this view keeps the default elastic movement, which
  // lets a drag go past it.
  driver.Wheel({540, 960}, -300);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f) << "clamped at the top";
}

TEST_F(ScrollViewTest, TheFocusFollowsTheLastViewPressedAndLeavesWithIt) {
  ScrollView* first = Make({500, 1500});
  Node* firstContent = content;
  first->inertia = false;
  Node* firstView = first->node();
  firstView->SetAnchoredPosition({0, -600});  // moved out of the way: x 290..790, y 110..610
  ScrollView* other = Make({500, 1500});
  other->inertia = false;
  Log keys;
  // Releases are logged as well, so a key whose press went to a view but whose release got through
  // to the listeners would show up.
  driver.engine().AddKeyListener(
      [&](const KeyEvent& k) { keys.push_back(k.key + (k.down ? "" : " up")); });

  driver.TapAt({540, 300});  // on the first view
  driver.PressKey("PageDown");
  EXPECT_FLOAT_EQ(firstContent->anchoredPosition().y, 500.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);
  driver.TapAt({540, 960});  // on the second
  driver.PressKey("PageDown");
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500.f);
  EXPECT_TRUE(keys.empty()) << "both halves of each key were the views'";

  // The focus does not fall back to the first view, which still exists; the key goes to the
  // listeners.
  driver.engine().Destroy(other->node());
  driver.Step();
  driver.PressKey("PageDown");
  EXPECT_EQ(keys, (Log{"PageDown", "PageDown up"})) << "no focus left: the listeners get it";
}

// A button on the content of a scroll view, and the drag threshold.
class ScrollViewInputTest : public ScrollViewTest {
 protected:
  void SetUp() override {
    scroll = Make({500, 1500});
    scroll->inertia = false;
    Node* button = content->CreateChild("Row");
    // The anchor is the pivot too, so the row's top edge lies at 1210 - 100 = 1110 and the row
    // covers y 910..1110.
    button->SetFixed({0.5f, 1}, {400, 200}, {0, -100});  // centre (540, 1010)
    button->AddImage();
    button->AddButton()->AddListener([this] { ++clicks; });
    driver.Step();
  }

  ScrollView* scroll = nullptr;
  int clicks = 0;
};

TEST_F(ScrollViewInputTest, ASlideTheScrollViewTakesCancelsTheClick) {
  // The row moves up by 50 with the content and is still under the pointer at the release, so it
  // is the drag that cancels the click and not a release beside the button.
  driver.Drag({540, 1010}, {540, 1060});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 50.f);
  driver.Drag({540, 1060}, {545, 1065}, 1);  // under the threshold: a tap
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewInputTest, TheDragThresholdIsInCssPixelsOfThePage) {
  InputDispatcher& input = driver.engine().input();
  EXPECT_FLOAT_EQ(input.dragThreshold(), InputDispatcher::kDragThresholdCssPixels *
                                             InputDispatcher::kDefaultCanvasUnitsPerCssPixel);
  driver.Drag({540, 1010}, {540, 1025}, 1);  // 15 units: 5 CSS px on a phone
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);

  // The same slide of 15 units now counts as 15 CSS pixels instead of 5, which takes it over the
  // threshold.
  input.SetCanvasUnitsPerCssPixel(1);  // a wide desktop window
  driver.Drag({540, 1010}, {540, 1025}, 1);
  EXPECT_EQ(clicks, 1) << "15 CSS px: a drag";
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 15.f);
}

// ------------------------------------------------------------ recycling list

class RecyclingListTest : public ScrollViewTest {
 protected:
  // A 500 x 500 view of `count` rows of 100 with 10 between them.
  ScrollView* MakeList(int count, int perLine = 1, bool verticalList = true) {
    ScrollView* scroll = Make({500, 500});
    scroll->inertia = false;
    // With the vertical axis off, the list lays out its items along x.
    if (!verticalList) scroll->vertical = false;
    items = count;
    ScrollView::ListLayout layout;
    layout.cellExtent = 100;
    layout.spacing = 10;
    layout.cellsPerLine = perLine;
    layout.crossSpacing = 20;
    layout.paddingStart = 40;
    layout.paddingEnd = 40;
    // The list asks for the count, makes a cell when it has none to reuse, and fills a cell for an
    // index. The count is read from items, so a test changes items and then calls ReloadData.
    scroll->SetList({[this] { return items; },
                     [this](Node* parent) {
                       ++made;
                       Node* cell = parent->CreateChild("Cell");
                       cell->AddImage();
                       cell->AddText();
                       return cell;
                     },
                     [this](Node* cell, int index) {
                       ++configured;
                       cell->text()->SetText("Level " + std::to_string(index + 1));
                     }},
                    layout);
    driver.Step();
    return scroll;
  }

  std::vector<std::string> LiveTexts() const {
    std::vector<std::string> out;
    for (auto& c : content->Children()) {
      // Cells in the pool remain children of the content but are inactive, so they are left out
      // here.
      if (c->ActiveSelf()) out.push_back(c->text()->text());
    }
    // Reused cells stand in no fixed order among the children. The sort is by characters, so
    // "Level 10" would come before "Level 2".
    std::sort(out.begin(), out.end());
    return out;
  }

  int items = 0;
  int made = 0;
  int configured = 0;
};

TEST_F(RecyclingListTest, OnlyTheVisibleCellsLiveAndScrollingReusesThem) {
  ScrollView* list = MakeList(200);
  EXPECT_FLOAT_EQ(content->Height(), 40 + 200 * 100 + 199 * 10 + 40);
  // 40 padding + rows at 40, 150, 260, 370, 480: five rows show.
  EXPECT_EQ(list->VisibleItems(), (std::vector<int>{0, 1, 2, 3, 4}));
  // Row i starts at 40 + 110 * i, so row 5 would start at 590, below the view's end at 500.
  EXPECT_EQ(made, 5);
  Rect first = list->CellFor(0)->WorldRect();
  EXPECT_EQ(first, (Rect{290, 1210 - 40 - 100, 500, 100}));

  // The view now shows 330..830 of the list. Row 1 ends at 250 and is gone, row 2 ends at 360, row
  // 7 starts at 810, and row 8 would start at 920.
  driver.Drag({540, 800}, {540, 1130}, 6);  // 330 down the list: rows 2..7
  EXPECT_EQ(list->VisibleItems(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_LE(made, 7) << "cells that left came back for the new rows";
  EXPECT_EQ(LiveTexts(), (std::vector<std::string>{"Level 3", "Level 4", "Level 5", "Level 6",
                                                   "Level 7", "Level 8"}));
  EXPECT_EQ(list->CellFor(0), nullptr);

  // The offset becomes 40 + 150 * 110 = 16540, the start of that row; the row before it ends at
  // 16530 and is out of view.
  list->JumpToItem(150);
  EXPECT_EQ(list->VisibleItems().front(), 150);
  EXPECT_EQ(list->CellFor(150)->WorldRect().y + 100, 1210.f) << "its row starts the view";
  // An index past the last item goes to the end of the list.
  list->JumpToItem(500);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.f);
  EXPECT_EQ(list->VisibleItems().back(), 199);
  EXPECT_LE(made, 7);
  // Cells are neither destroyed nor added behind the list's back: each one ever made is still a
  // child.
  EXPECT_EQ(content->ChildCount(), static_cast<size_t>(made)) << "the pool holds the rest";
}

TEST_F(RecyclingListTest, ReloadDataFollowsTheNewCountAndConfiguresTheCellsAgain) {
  ScrollView* list = MakeList(200);
  list->JumpToItem(100);
  configured = 0;
  items = 3;
  // Three rows need 40 + 3 * 100 + 2 * 10 + 40 = 400, less than the view, so the offset of the
  // jump has to return to 0.
  list->ReloadData();
  EXPECT_EQ(list->itemCount(), 3);
  EXPECT_EQ(list->VisibleItems(), (std::vector<int>{0, 1, 2})) << "back inside the shorter list";
  EXPECT_EQ(configured, 3);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);

  configured = 0;
  list->RefreshCells();
  EXPECT_EQ(configured, 3);
  items = 0;
  list->ReloadData();
  EXPECT_TRUE(list->VisibleItems().empty());
  EXPECT_TRUE(LiveTexts().empty());
}

TEST_F(RecyclingListTest, SeveralCellsPerLineAndHorizontalLists) {
  ScrollView* grid = MakeList(10, 3);
  // Three cells share 500 less two gaps of 20.
  EXPECT_EQ(grid->VisibleItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  Rect third = grid->CellFor(5)->WorldRect();
  EXPECT_NEAR(third.x, 290 + 2 * (460.f / 3 + 20), 1e-3);
  EXPECT_NEAR(third.width, 460.f / 3, 1e-3);
  EXPECT_FLOAT_EQ(third.y, 1210 - 40 - 110 - 100);

  // The grid would lie at the same place as the next list, so it is removed first. MakeList then
  // points content at the new one.
  driver.engine().Destroy(content->Parent());
  driver.Step();
  ScrollView* row = MakeList(50, 1, false);
  EXPECT_FALSE(row->vertical);
  EXPECT_EQ(row->VisibleItems(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(row->CellFor(1)->WorldRect().x, 290 + 40 + 110);
  driver.Wheel({540, 960}, 220);  // a vertical wheel scrolls a horizontal list
  // Item 0 spans 40..140 and has left the view, which now starts at 220; item 1 spans 150..250 and
  // still shows.
  EXPECT_EQ(row->VisibleItems().front(), 1);
  EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition(), 220 / (content->Width() - 500));
}

}  // namespace
}  // namespace marbleth
