/*
 * Checks how a horizontal list nested in a vertical one shares drags with it. The fixture builds
 * real scroll views, and the driver sends pointer drags that start on the nested row. The row
 * takes a drag that runs mostly along its own axis and otherwise passes the events up to its
 * ancestors. Results are read from the anchored positions of the two contents and from recorders
 * placed on ancestor nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/TestDriver.h"
#include "presentation/NestedScrollRect.h"

namespace marbleth {
namespace {

// The mask clips the content to the viewport, and the image gives the node a graphic for the
// pointer to hit.
Node* MakeViewport(Node* parent, const std::string& name) {
  Node* view = parent->CreateChild(name);
  view->SetMask(true);
  view->AddImage();
  return view;
}

// Anchor and pivot both sit at the top left, so an anchored position of 0, 0 is the unscrolled
// state; scrolling down raises y and scrolling right lowers x.
Node* MakeContent(Node* view, Vec2 size) {
  Node* content = view->CreateChild(view->Name() + "Content");
  content->SetAnchors({0, 1}, {0, 1});
  content->SetPivot({0, 1});
  content->SetSizeDelta(size);
  content->AddImage();
  return content;
}

// An outer vertical list (1000 x 1000 at the canvas centre: x 40..1040,
// y 460..1460) whose first row is a horizontal-only nested list
// (y 1160..1460).
class NestedScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* outerView = MakeViewport(driver.engine().sceneRoot(), "Levels");
    outerView->SetFixed({0.5f, 0.5f}, {1000, 1000});
    outerContent = MakeContent(outerView, {1000, 3000});
    outer = outerView->AddBehaviour<ScrollView>();
    outer->horizontal = false;
    outer->inertia = false;  // the tests read where a drag leaves the content
    outer->SetContent(outerContent);

    Node* rowView = MakeViewport(outerContent, "Row");
    rowView->SetAnchors({0, 1}, {0, 1});
    rowView->SetPivot({0, 1});
    rowView->SetSizeDelta({1000, 300});
    rowContent = MakeContent(rowView, {3000, 300});
    row = rowView->AddBehaviour<NestedScrollRect>();
    row->vertical = false;
    row->inertia = false;
    row->SetContent(rowContent);
    // Lets the views start and the layout settle before a test sends a drag.
    driver.Step();
  }

  TestDriver driver;
  ScrollView* outer = nullptr;
  NestedScrollRect* row = nullptr;
  Node* outerContent = nullptr;
  Node* rowContent = nullptr;
};

// The two expected values are content offsets after the drag, in canvas units; the list that does
// not scroll stays at 0.
struct DragCase {
  const char* name;
  Vec2 delta;
  float outerMovesUp;
  float rowMovesRight;
};

class NestedScrollRectDragTest : public NestedScrollRectTest,
                                 public ::testing::WithParamInterface<DragCase> {};

TEST_P(NestedScrollRectDragTest, DragGoesToTheListThatScrollsAlongIt) {
  const DragCase& c = GetParam();
  Vec2 start{540, 1300};  // on the nested row
  // With {40, 300} the vertical part is larger, so the outer content rises by 300 and the row
  // stays. With {-300, 60} the row moves by -300. Both lists have 2000 units of travel, so neither
  // reaches an end.
  driver.Drag(start, start + c.delta);

  EXPECT_FLOAT_EQ(outerContent->anchoredPosition().y, c.outerMovesUp);
  EXPECT_FLOAT_EQ(rowContent->anchoredPosition().x, c.rowMovesRight);
  EXPECT_FALSE(row->routeToParent) << "cleared at drag end";
  EXPECT_FALSE(outer->dragging());
  EXPECT_FALSE(row->dragging());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, NestedScrollRectDragTest,
    ::testing::Values(DragCase{"MostlyVerticalScrollsTheOuterList", {40, 300}, 300, 0},
                      DragCase{"MostlyHorizontalScrollsTheRow", {-300, 60}, 0, -300}),
    [](const auto& info) { return std::string(info.param.name); });

// Records what reaches it.
class DragRecorder : public Behaviour, public IDragHandler {
 public:
  void OnInitializePotentialDrag(PointerEvent&) override { calls.push_back("potential"); }
  void OnBeginDrag(PointerEvent&) override { calls.push_back("begin"); }
  void OnDrag(PointerEvent&) override { calls.push_back("drag"); }
  void OnEndDrag(PointerEvent&) override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

TEST_F(NestedScrollRectTest, RoutedDragReachesEveryLiveAncestorAndOnlyThem) {
  Node* grand = outerContent->Parent()->Parent();  // the scene root
  auto* far = grand->AddBehaviour<DragRecorder>();
  auto* near = outerContent->AddBehaviour<DragRecorder>();
  auto* off = outerContent->Parent()->AddBehaviour<DragRecorder>();
  // The disabled recorder shares its node with the outer ScrollView, so skipping must be decided
  // for the behaviour and not for the whole node.
  off->SetEnabled(false);

  driver.Drag({540, 1300}, {540, 1400}, 2);  // vertical: routed
  const std::vector<std::string> routed = {"potential", "begin", "drag", "end"};
  EXPECT_EQ(near->calls, routed);
  EXPECT_EQ(far->calls, routed);
  EXPECT_TRUE(off->calls.empty());
  EXPECT_FLOAT_EQ(rowContent->anchoredPosition().x, 0);

  near->calls.clear();
  // The first drag left the row 100 higher, at y 1260..1560, so a start at y 1300 still hits it.
  driver.Drag({540, 1300}, {340, 1300}, 2);  // horizontal: the row's own
  // The potential-drag event goes up before the direction is known; begin, drag and end stay with
  // the row.
  EXPECT_EQ(near->calls, std::vector<std::string>{"potential"});
  EXPECT_FLOAT_EQ(rowContent->anchoredPosition().x, -200);
}

}  // namespace
}  // namespace marbleth
