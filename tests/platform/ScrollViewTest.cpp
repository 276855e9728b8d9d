#include <gtest/gtest.h>

#include "platform/ScrollView.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

// A masked 500 x 500 viewport at the canvas centre (x 290..790, y 710..1210)
// whose content is pinned at its top-left corner.
class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollView* Make(Vec2 contentSize) {
    Node* view = driver.engine().sceneRoot()->CreateChild("Viewport");
    view->SetFixed({0.5f, 0.5f}, {500, 500});
    view->SetMask(true);
    view->AddImage();
    content = view->CreateChild("Content");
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

TEST_F(ScrollViewTest, ContentFollowsTheDragAndStopsAtEitherEnd) {
  ScrollView* scroll = Make({500, 1500});
  float reported = 0;
  scroll->onValueChanged.push_back([&](Vec2 moved) { reported += moved.y; });
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "top shown first";

  driver.Drag({540, 800}, {540, 1100});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.f);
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
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 750.f);
  scroll->SetVerticalNormalizedPosition(7.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.f) << "fits across";
}

TEST_F(ScrollViewTest, DestroyedContentStopsScrolling) {
  ScrollView* scroll = Make({500, 1500});
  driver.engine().Destroy(content);
  driver.Step();
  EXPECT_EQ(scroll->content(), nullptr);
  driver.Drag({540, 800}, {540, 1100});
  EXPECT_EQ(scroll->ScrollBy({0, 50}), (Vec2{0, 0}));
}

}  // namespace
}  // namespace marbleth
