/*
 * Checks the rectangles that anchors and layout groups give to nodes, and how much layout work a
 * read causes. Tests build a panel on the canvas, add children and mostly read rectangles straight
 * away, without stepping a frame, because a read has to bring pending layout up to date itself.
 * Expected numbers are worked out by hand from panel size, padding, spacing and child sizes. Since
 * y runs upward, a child at the top of a group has the largest y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/LayoutEngine.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

// Rectangles are relative to the parent's bottom-left corner, y up.
void ExpectRect(Node* n, Rect expected) {
  Rect r = n->LocalRect();
  // The node's name goes into the failure text because many calls sit in loops, where the line
  // alone would not tell which child is off.
  EXPECT_FLOAT_EQ(r.x, expected.x) << n->Name();
  EXPECT_FLOAT_EQ(r.y, expected.y) << n->Name();
  EXPECT_FLOAT_EQ(r.width, expected.width) << n->Name();
  EXPECT_FLOAT_EQ(r.height, expected.height) << n->Name();
}

class LayoutEngineTest : public ::testing::Test {
 protected:
  // A panel of the given size in the middle of the 1080x1920 canvas.
  Node* Panel(Vec2 size) {
    Node* panel = driver.engine().sceneRoot()->CreateChild("Panel");
    panel->SetFixed({0.5f, 0.5f}, size);
    return panel;
  }

  // Sets sizes but no positions, leaving those to the parent's group or the default anchors. The
  // result is in creation order, which is also sibling order until a test changes it. A second
  // call on one parent starts again at "Item0", so names may repeat.
  std::vector<Node*> Children(Node* parent, int count, Vec2 size) {
    std::vector<Node*> out;
    for (int i = 0; i < count; ++i) {
      Node* c = parent->CreateChild("Item" + std::to_string(i));
      c->SetSizeDelta(size);
      out.push_back(c);
    }
    return out;
  }

  TestDriver driver;
};

TEST_F(LayoutEngineTest, AnchorsPlaceFixedAndStretchedNodes) {
  Node* panel = Panel({500, 100});
  // Centred on the canvas: (1080 - 500) / 2 = 290 and (1920 - 100) / 2 = 910.
  EXPECT_EQ(panel->WorldRect(), (Rect{290, 910, 500, 100}));

  Node* corner = panel->CreateChild("Corner");
  // The node's own top-right corner goes to the panel's top-right, shifted by (-5, -10): x = 500 -
  // 5 - 40 = 455, y = 100 - 10 - 20 = 70.
  corner->SetFixed({1, 1}, {40, 20}, {-5, -10});
  ExpectRect(corner, {455, 70, 40, 20});

  Node* fill = panel->CreateChild("Fill");
  // Insets come in the order left, right, top, bottom: width 500 - 10 - 20 = 470, height 100 - 30
  // - 5 = 65, and the bottom inset 5 is y.
  fill->SetStretch(10, 20, 30, 5);
  ExpectRect(fill, {10, 5, 470, 65});
  EXPECT_EQ(fill->WorldRect(), (Rect{300, 915, 470, 65}));
}

struct AlignCase {
  const char* name;
  TextAlignment alignment;
  // Left edge of the first item, and the bottom edge shared by the whole row.
  float firstX, y;
};

class HorizontalAlignmentTest : public LayoutEngineTest,
                                public ::testing::WithParamInterface<AlignCase> {};

TEST_P(HorizontalAlignmentTest, HonoursSpacingInsetsAndChildAlignment) {
  Node* panel = Panel({500, 100});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Horizontal);
  // Padding has the same order as stretch insets: left, right, top, bottom. For Center, x = 10 +
  // (470 - 162) / 2 = 164 and y = 15 + (80 - 40) / 2 = 35; for BottomRight, x = 10 + 470 - 162 =
  // 318.
  g->SetPadding({10, 20, 5, 15});
  g->SetSpacing(6);
  g->SetChildAlignment(GetParam().alignment);
  auto kids = Children(panel, 3, {50, 40});

  for (size_t i = 0; i < kids.size(); ++i) {
    // Items advance by 56: their width of 50 plus the spacing of 6.
    ExpectRect(kids[i], {GetParam().firstX + 56.f * static_cast<float>(i), GetParam().y, 50, 40});
  }
}

// Inner area 470 x 80 from (10, 15); content 162 wide, 40 high.
INSTANTIATE_TEST_SUITE_P(
    Alignments, HorizontalAlignmentTest,
    ::testing::Values(AlignCase{"TopLeft", TextAlignment::TopLeft, 10, 55},
                      AlignCase{"Left", TextAlignment::Left, 10, 35},
                      AlignCase{"Center", TextAlignment::Center, 164, 35},
                      AlignCase{"Top", TextAlignment::Top, 164, 55},
                      AlignCase{"BottomRight", TextAlignment::BottomRight, 318, 15}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST_F(LayoutEngineTest, GroupsSkipInactiveAndIgnoredChildren) {
  Node* panel = Panel({500, 100});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Horizontal);
  g->SetSpacing(10);
  auto kids = Children(panel, 4, {50, 40});
  // Neither the inactive nor the ignored child takes a slot or a gap, so the fourth child comes
  // right after the first, at 50 + 10 = 60. Once the second is active again it moves to 120.
  kids[1]->SetActive(false);
  kids[2]->SetIgnoreLayout(true);
  kids[2]->SetFixed({1, 0}, {30, 30});

  ExpectRect(kids[0], {0, 60, 50, 40});
  ExpectRect(kids[3], {60, 60, 50, 40});
  ExpectRect(kids[2], {470, 0, 30, 30});  // by its anchors

  kids[1]->SetActive(true);
  ExpectRect(kids[3], {120, 60, 50, 40});
}

TEST_F(LayoutEngineTest, VerticalGroupStacksFromTheTop) {
  Node* panel = Panel({200, 500});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Vertical);
  // Left 8 and top 10: the first child's bottom edge is at 500 - 10 - 30 = 460, and each next one
  // is 30 + 4 = 34 lower.
  g->SetPadding({8, 0, 10, 0});
  g->SetSpacing(4);
  auto kids = Children(panel, 3, {50, 30});
  ExpectRect(kids[0], {8, 460, 50, 30});
  ExpectRect(kids[1], {8, 426, 50, 30});
  ExpectRect(kids[2], {8, 392, 50, 30});

  g->SetChildAlignment(TextAlignment::Top);
  ExpectRect(kids[1], {8 + (192 - 50) / 2.f, 426, 50, 30});
}

TEST_F(LayoutEngineTest, GridWithFixedColumnsFillsRowsLeftToRight) {
  Node* panel = Panel({400, 400});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Grid);
  g->SetColumnCount(3);
  g->SetCellSize({100, 50});
  g->SetGridSpacing({10, 5});
  auto kids = Children(panel, 7, {1, 1});  // cells set the size
  for (size_t i = 0; i < kids.size(); ++i) {
    // Index 4, for example, is column 1 of row 1: x = 110 and y = 400 - 55 - 50 = 295.
    float col = static_cast<float>(i % 3);
    float row = std::floor(static_cast<float>(i) / 3);
    ExpectRect(kids[i], {col * 110, 400 - row * 55 - 50, 100, 50});
  }

  g->SetChildAlignment(TextAlignment::Top);  // the 320-wide block centred
  ExpectRect(kids[0], {40, 350, 100, 50});
}

TEST_F(LayoutEngineTest, ExpandingChildrenShareTheInnerWidth) {
  Node* panel = Panel({500, 100});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Horizontal);
  g->SetPadding({10, 10, 0, 0});
  g->SetSpacing(30);
  // With control and expand both on, the children's own 50 x 40 no longer counts. Each gets (500 -
  // 20 padding - 60 gaps) / 3 = 140 in width, and the full height of 100; the third starts at 10 +
  // 2 * 170 = 350.
  g->SetControlChildWidth(true);
  g->SetExpandChildWidth(true);
  g->SetControlChildHeight(true);
  g->SetExpandChildHeight(true);
  auto kids = Children(panel, 3, {50, 40});
  ExpectRect(kids[0], {10, 0, 140, 100});
  ExpectRect(kids[2], {350, 0, 140, 100});
}

TEST_F(LayoutEngineTest, AFittingGroupTakesTheSizeOfItsContent) {
  Node* panel = Panel({10, 10});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Horizontal);
  g->SetPadding({5, 5, 2, 2});
  g->SetSpacing(10);
  g->SetFitWidth(true);
  g->SetFitHeight(true);
  auto kids = Children(panel, 3, {40, 30});
  // Along the row widths add up, but across it the tallest child decides: 50 + 2 + 2 = 54.
  kids[2]->SetSizeDelta({40, 50});
  EXPECT_FLOAT_EQ(panel->Width(), 5 + 40 * 3 + 20 + 5);
  EXPECT_FLOAT_EQ(panel->Height(), 54);
}

TEST_F(LayoutEngineTest, AFittingGridTakesTheSizeOfItsFilledCells) {
  Node* panel = Panel({10, 10});
  LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Grid);
  g->SetColumnCount(3);
  g->SetCellSize({100, 50});
  g->SetGridSpacing({10, 5});
  g->SetPadding({4, 6, 1, 2});
  g->SetFitWidth(true);
  g->SetFitHeight(true);
  auto kids = Children(panel, 2, {1, 1});
  EXPECT_FLOAT_EQ(panel->Width(), 4 + 2 * 100 + 10 + 6) << "one row, two columns used";
  EXPECT_FLOAT_EQ(panel->Height(), 1 + 50 + 2);

  // Seven children now fill three rows, 163 high with gaps and padding. The first cell stays at
  // the top, so its y becomes 163 - 1 - 50 = 112.
  Children(panel, 5, {1, 1});
  EXPECT_FLOAT_EQ(panel->Width(), 4 + 3 * 100 + 2 * 10 + 6);
  EXPECT_FLOAT_EQ(panel->Height(), 1 + 3 * 50 + 2 * 5 + 2);
  ExpectRect(kids[0], {4, 3 * 50 + 2 * 5 + 2 - 50, 100, 50});
}

TEST_F(LayoutEngineTest, ReadsSeeEveryChangeOfTheFrameAtOnce) {
  Node* panel = Panel({500, 100});
  panel->AddLayoutGroup(LayoutKind::Horizontal)->SetSpacing(0);
  auto kids = Children(panel, 2, {50, 40});
  driver.Step();
  EXPECT_FLOAT_EQ(kids[1]->LocalRect().x, 50);

  // From here on no frame is stepped: each read must reflect the change made just before it.
  kids[0]->SetSizeDelta({120, 40});
  EXPECT_FLOAT_EQ(kids[1]->LocalRect().x, 120);
  kids[0]->SetActive(false);
  EXPECT_FLOAT_EQ(kids[1]->LocalRect().x, 0);
  // Moves the second child to the front before the first becomes active again, so the first now
  // follows it, at x = 50.
  kids[1]->SetSiblingIndex(0);
  kids[0]->SetActive(true);
  EXPECT_FLOAT_EQ(kids[0]->LocalRect().x, 50);
}

TEST_F(LayoutEngineTest, ChildrenOfADrivenNodeFollowItsPlacedRectangle) {
  Node* panel = Panel({500, 100});
  panel->AddLayoutGroup(LayoutKind::Horizontal)->SetPadding({100, 0, 0, 0});
  Node* cell = Children(panel, 1, {80, 60})[0];
  Node* inner = cell->CreateChild("Inner");
  // The insets apply to the rectangle the group gave the cell, (100, 40, 80, 60) within the panel,
  // so the inner node is 70 x 50.
  inner->SetStretch(5, 5, 5, 5);
  EXPECT_EQ(inner->WorldRect(), (Rect{290 + 100 + 5, 910 + 40 + 5, 70, 50}));
}

TEST_F(LayoutEngineTest, StretchedChildrenOfAGroupShareWhatTheOthersLeave) {
  Node* row = Panel({500, 100});
  LayoutGroup* g = row->AddLayoutGroup(LayoutKind::Horizontal);
  g->SetSpacing(10);
  g->SetPadding({20, 20, 10, 10});
  auto kids = Children(row, 3, {100, 40});
  // A stretched child gives up its fixed 100 x 40: it shares the leftover length and fills the
  // padded height, 100 - 20 = 80.
  kids[0]->SetStretch();
  kids[2]->SetStretch();
  // 460 inside, 20 of gaps, 100 fixed: 170 each for the stretched ones.
  ExpectRect(kids[0], {20, 10, 170, 80});
  ExpectRect(kids[1], {200, 50, 100, 40});  // at the top: the default alignment
  ExpectRect(kids[2], {310, 10, 170, 80});

  Node* column = Panel({300, 600});
  column->AddLayoutGroup(LayoutKind::Vertical);
  auto cells = Children(column, 2, {300, 100});
  cells[1]->SetStretch();
  // In a column the stretched cell takes the remaining height, 600 - 100 = 500, down to the bottom
  // edge.
  ExpectRect(cells[1], {0, 0, 300, 500});
}

TEST_F(LayoutEngineTest, AReadAfterAWriteLaysOutOnlyWhatThatReadNeeds) {
  std::vector<Node*> lists;
  for (int p = 0; p < 3; ++p) {
    Node* list = Panel({500, 1000});
    list->AddLayoutGroup(LayoutKind::Vertical);
    // The rows have no layout group, so their two small children are placed by anchors and moving
    // one disturbs no sibling.
    for (Node* row : Children(list, 50, {500, 20})) Children(row, 2, {10, 10});
    lists.push_back(list);
  }
  Node* badge = lists[2]->Child(3)->Child(0);
  // Settles the first layout, so that the counts below cover nothing but the changes made after
  // it.
  driver.Step();

  // The counter is static and keeps running, hence the differences from a saved value.
  uint64_t before = LayoutEngine::LaidOutCount();
  badge->SetAnchoredPosition({5, 0});
  // The default anchor is the middle of the 500-wide row: 250, plus the shift of 5, minus half the
  // badge's width of 10.
  EXPECT_FLOAT_EQ(badge->LocalRect().x, 250 + 5 - 5);
  EXPECT_EQ(LayoutEngine::LaidOutCount() - before, 1u) << "an anchored node alone";

  before = LayoutEngine::LaidOutCount();
  lists[0]->Child(0)->SetSizeDelta({500, 40});
  lists[1]->Child(0)->SetSizeDelta({500, 40});
  EXPECT_FLOAT_EQ(lists[1]->Child(1)->LocalRect().y, 1000 - 40 - 20);
  // 50 rows, each with two children, make 150 nodes. The first list changed as well but is not
  // read here, so it adds nothing.
  EXPECT_EQ(LayoutEngine::LaidOutCount() - before, 150u)
      << "the rows of the list that was read, not the list itself or the others";
  driver.Step();
  EXPECT_FLOAT_EQ(lists[0]->Child(1)->LocalRect().y, 1000 - 40 - 20)
      << "the frame lays out the rest";
}

TEST_F(LayoutEngineTest, AGrowingChildOfAFittingGroupMovesTheFittedNodesSiblings) {
  Node* row = Panel({800, 200});
  row->AddLayoutGroup(LayoutKind::Horizontal);
  // Gets no size of its own; the fitting group added below supplies it.
  Node* column = row->CreateChild("Column");
  LayoutGroup* fit = column->AddLayoutGroup(LayoutKind::Vertical);
  fit->SetFitWidth(true);
  fit->SetFitHeight(true);
  Node* cell = Children(column, 1, {100, 50})[0];
  Node* after = Children(row, 1, {60, 60})[0];
  driver.Step();
  EXPECT_FLOAT_EQ(after->LocalRect().x, 100);

  // The change has to travel up and then sideways: the cell widens its column to 250, and that
  // pushes the column's sibling. The sibling is read first, so its read alone must bring the
  // column's new width about.
  cell->SetSizeDelta({250, 50});
  EXPECT_FLOAT_EQ(after->LocalRect().x, 250);
  EXPECT_FLOAT_EQ(column->Width(), 250);
}

}  // namespace
}  // namespace marbleth
