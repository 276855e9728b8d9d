/*
 * Checks the JSON list of changes that a frame produces from the node tree. The fixture builds a
 * small panel, steps once and keeps that first full list; the tests then change something, step
 * again and parse the new list. Each op names its kind in "o" and its node in "id": "root" for the
 * canvas, "n" for a new node, "s" for properties, "c" for child order and "d" for removal. A frame
 * without visible changes gives an empty text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/headless/TestDriver.h"
#include "tests/platform/ProbeBehaviour.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

class ChangeListBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = driver.engine().sceneRoot()->CreateChild("Panel");
    panel->SetFixed({0, 1}, {400, 300}, {100, -50});  // top-left corner at (100, 50)
    label = panel->CreateChild("Label");
    label->SetStretch();
    label->AddText()->SetText("Hello");
    icon = panel->CreateChild("Icon");
    icon->SetFixed({0, 0}, {50, 50});
    icon->AddImage()->SetSprite("coin");
    icon->AddButton();
    // The list is built by the frame, so this step has to come before it is read. Afterwards the
    // tree counts as sent, and later lists hold only differences from it.
    driver.Step();
    first = Ops();
  }

  Json Ops() const {
    const std::string& text = driver.lastChangeList();
    // Json::parse throws on an empty text, so an unchanged frame is turned into an empty array
    // here.
    if (text.empty()) return Json::array();
    return Json::parse(text).at("ops");
  }
  // Keeps the ops in list order. With no match the result is empty, and a caller's at(0) then
  // throws, which fails the test.
  static std::vector<Json> OpsOf(const Json& ops, const std::string& kind, Node* n) {
    std::vector<Json> out;
    for (const auto& op : ops) {
      if (op.at("o") == kind && op.at("id") == n->Id()) out.push_back(op);
    }
    return out;
  }
  static size_t IndexOf(const Json& ops, const std::string& kind, uint32_t id) {
    for (size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].at("o") == kind && ops[i].at("id") == id) return i;
    }
    // The length stands for "not found". It is greater than any real index, so a missing parent op
    // fails the parents-first check.
    return ops.size();
  }

  TestDriver driver;
  Node* panel = nullptr;
  Node* label = nullptr;
  Node* icon = nullptr;
  Json first;
};

TEST_F(ChangeListBuilderTest, TheFirstListDescribesTheWholeTree) {
  const Json& root = first.at(0);
  EXPECT_EQ(root.at("o"), "root");
  EXPECT_EQ(root.at("w"), 1080);
  EXPECT_EQ(root.at("h"), 1920);
  EXPECT_EQ(root.at("id"), driver.engine().root()->Id());

  ASSERT_EQ(OpsOf(first, "n", label).size(), 1u);
  EXPECT_EQ(OpsOf(first, "n", label)[0].at("p"), panel->Id());
  EXPECT_LT(IndexOf(first, "n", panel->Id()), IndexOf(first, "n", label->Id()))
      << "parents before children";

  Json panelSet = OpsOf(first, "s", panel).at(0);
  EXPECT_EQ(panelSet.at("name"), "Panel");
  EXPECT_EQ(panelSet.at("r"), Json::parse("[100,50,400,300]")) << "y down from the parent's top";
  EXPECT_EQ(panelSet.at("a"), 1);

  Json text = OpsOf(first, "s", label).at(0).at("t");
  EXPECT_EQ(text.at("s"), "Hello");
  EXPECT_EQ(text.at("al"), "C");
  Json iconSet = OpsOf(first, "s", icon).at(0);
  // Rectangles are relative to the parent with y down. The icon sits in the panel's bottom-left
  // corner, so its top is 300 - 50 = 250 below the panel's top.
  EXPECT_EQ(iconSet.at("r"), Json::parse("[0,250,50,50]"));
  EXPECT_EQ(iconSet.at("im").at("sp"), "coin");
  EXPECT_EQ(iconSet.at("im").at("rc"), 1);
  EXPECT_EQ(iconSet.at("bt").at("in"), 1);

  Json order = OpsOf(first, "c", panel).at(0);
  EXPECT_EQ(order.at("c"), Json::array({label->Id(), icon->Id()}));
}

TEST_F(ChangeListBuilderTest, AnUnchangedFrameGivesAnEmptyList) {
  std::vector<std::string> log;
  auto* probe = panel->AddBehaviour<ProbeBehaviour>(&log, "busy");
  probe->onUpdate = [&] {
    // Work that touches nothing visible, and writes of equal values.
    label->text()->SetText("Hello");
    icon->SetFixed({0, 0}, {50, 50});
    panel->SetActive(true);
    (void)label->WorldRect();
  };
  for (int frame = 0; frame < 3; ++frame) {
    driver.Step();
    EXPECT_EQ(driver.lastChangeList(), "") << "frame " << frame;
  }
  // Proves that the three empty frames did run the writes above, so it is the equal values that
  // kept the lists empty.
  EXPECT_EQ(Entries(log, "busy.update").size(), 3u);
}

TEST_F(ChangeListBuilderTest, APropertyChangeSendsOnlyThatNodesPart) {
  label->text()->SetColor(Color::White());
  driver.Step();
  Json ops = Ops();
  ASSERT_EQ(ops.size(), 1u) << ops.dump();
  EXPECT_EQ(ops[0].at("id"), label->Id());
  EXPECT_EQ(ops[0].at("t").at("c"), Json::parse("[1,1,1,1]"));
  EXPECT_FALSE(ops[0].contains("r"));
  EXPECT_FALSE(ops[0].contains("im"));
}

TEST_F(ChangeListBuilderTest, AMoveSendsTheRectanglesThatMoved) {
  panel->SetAnchoredPosition({110, -50});
  driver.Step();
  Json ops = Ops();
  ASSERT_EQ(ops.size(), 1u) << "children keep their place relative to the panel: " << ops.dump();
  EXPECT_EQ(ops[0].at("r"), Json::parse("[110,50,400,300]"));

  // The height drops from 300 to 200. The label shrinks with it and the icon's top goes from 250
  // to 200 - 50 = 150, so this change reaches the children's rectangles, unlike the move above.
  panel->SetSizeDelta({400, 200});  // the label stretches, the icon keeps its bottom anchor
  driver.Step();
  ops = Ops();
  EXPECT_EQ(OpsOf(ops, "s", label).at(0).at("r"), Json::parse("[0,0,400,200]"));
  EXPECT_EQ(OpsOf(ops, "s", icon).at(0).at("r"), Json::parse("[0,150,50,50]"));
}

TEST_F(ChangeListBuilderTest, NewNodesReorderingHidingAndRemoval) {
  // Three kinds of change are gathered into one list. The badge is sent as a new node even though
  // the panel above it is hidden in the same frame.
  Node* badge = icon->CreateChild("Badge");
  label->SetAsLastSibling();
  panel->SetActive(false);
  driver.Step();
  Json ops = Ops();
  EXPECT_EQ(OpsOf(ops, "n", badge).at(0).at("p"), icon->Id());
  EXPECT_EQ(OpsOf(ops, "s", panel).at(0).at("a"), 0);
  EXPECT_EQ(OpsOf(ops, "c", panel).at(0).at("c"), Json::array({icon->Id(), label->Id()}));

  // Read before the removal: after the step the node is gone and can no longer be asked for its
  // id.
  uint32_t panelId = panel->Id();
  driver.engine().Destroy(panel);
  driver.Step();
  ops = Ops();
  ASSERT_EQ(ops.size(), 1u) << "one removal covers the subtree: " << ops.dump();
  EXPECT_EQ(ops[0], Json::parse("{\"o\":\"d\",\"id\":" + std::to_string(panelId) + "}"));
}

TEST_F(ChangeListBuilderTest, ANodeMadeAndRemovedInOneFrameIsNeverSent) {
  Node* flash = panel->CreateChild("Flash");
  driver.engine().Destroy(flash);
  // Still readable after Destroy, because the node lives until the end of the frame.
  uint32_t id = flash->Id();
  driver.Step();
  for (const auto& op : Ops()) EXPECT_NE(op.at("id"), id) << op.dump();
}

TEST_F(ChangeListBuilderTest, AResizedScreenSendsTheRootAgain) {
  driver.engine().SetScreen(2160, 3840);
  driver.engine().SetCanvasScaleFactor(2);
  driver.Step();
  Json root = Ops().at(0);
  // Two sizes are sent: "sw" is the screen width of 2160, and "w" is the canvas width, 2160 / 2 =
  // 1080.
  EXPECT_EQ(root.at("o"), "root");
  EXPECT_EQ(root.at("sw"), 2160);
  EXPECT_EQ(root.at("sc"), 2);
  EXPECT_EQ(root.at("w"), 1080);
}

TEST_F(ChangeListBuilderTest, NumbersKeepThreeDecimalsAndAreWholeOnlyWhenTheyRoundToOne) {
  struct Case {
    float value;
    const char* written;
  };
  // 0.9996 rounds to 1 and is written without decimals, while 0.996 and 0.998 must not be pulled
  // up to it. -0.0004 rounds to zero and loses its minus sign. Neighbouring values differ as
  // floats, so each frame has a change to send, even for 0.0004 and -0.0004, which are written
  // alike.
  const Case cases[] = {
      {0.998f, "0.998"}, {0.996f, "0.996"}, {0.0041f, "0.004"}, {0.5f, "0.5"},
      {0.125f, "0.125"}, {0.9996f, "1"},    {0.0004f, "0"},     {-0.0004f, "0"},
      {-0.25f, "-0.25"}, {0.f, "0"},
  };
  for (const Case& c : cases) {
    icon->image()->SetFillAmount(c.value);
    driver.Step();
    // Searched in the raw text, since parsed JSON compares 1 and 1.000 as equal. The closing comma
    // keeps "0.5" from matching the start of a longer number.
    std::string expected = std::string("\"fa\":") + c.written + ",";
    EXPECT_NE(driver.lastChangeList().find(expected), std::string::npos)
        << c.value << " in " << driver.lastChangeList();
  }

  driver.engine().SetScreen(1082, 1920);
  driver.engine().SetCanvasScaleFactor(1.0019f);
  driver.Step();
  Json root = Ops().at(0);
  EXPECT_NEAR(root.at("sc").get<double>(), 1.002, 1e-9) << "a scale near 1 is not rounded to 1";
  // The width comes from the exact scale: 1082 / 1.0019 = 1079.948. Dividing by the 1.002 that is
  // sent would give 1079.840.
  EXPECT_NEAR(root.at("w").get<double>(), 1079.948, 1e-9);
}

TEST_F(ChangeListBuilderTest, TextsAreEscapedAndTransformsSent) {
  label->text()->SetText("a \"quote\"\nline\\");
  label->text()->SetRightToLeft(true);
  icon->SetLocalScale({2, 2, 1});
  icon->SetRotation(90);
  driver.Step();
  Json ops = Ops();
  Json text = OpsOf(ops, "s", label).at(0).at("t");
  // Getting the same string back shows that quotes, line break and backslash were escaped; a raw
  // line break inside a JSON string would already make the parse fail.
  EXPECT_EQ(text.at("s"), "a \"quote\"\nline\\");
  EXPECT_EQ(text.at("rtl"), 1);
  EXPECT_EQ(OpsOf(ops, "s", icon).at(0).at("tf"), Json::parse("[2,2,90,0,1]"));
}

TEST_F(ChangeListBuilderTest, MaterialsAndNineSliceBordersAreSentOnlyWhenSet) {
  Json text = OpsOf(first, "s", label).at(0).at("t");
  Json image = OpsOf(first, "s", icon).at(0).at("im");
  EXPECT_FALSE(text.contains("mt")) << "plain is the default look";
  EXPECT_FALSE(image.contains("sl"));

  label->text()->SetMaterial(TextMaterials::kOutline);
  icon->image()->SetSlice({48, 40, 48, 40});
  driver.Step();
  Json ops = Ops();
  EXPECT_EQ(OpsOf(ops, "s", label).at(0).at("t").at("mt"), "outline");
  EXPECT_EQ(OpsOf(ops, "s", icon).at(0).at("im").at("sl"), Json::parse("[48,40,48,40]"));
}

TEST_F(ChangeListBuilderTest, AccessibleNamesAndLiveRegionsAreSentWhenTheyChange) {
  EXPECT_FALSE(OpsOf(first, "s", label).at(0).contains("an")) << "no name until one is set";
  label->SetAccessibleName("A, \"right\" place");
  icon->SetLiveRegion(true);
  driver.Step();
  Json ops = Ops();
  Json named = OpsOf(ops, "s", label).at(0);
  EXPECT_EQ(named.at("an"), "A, \"right\" place");
  // The flag travels with the name, so it appears as 0 for a label that was never made a live
  // region.
  EXPECT_EQ(named.at("lv"), 0);
  EXPECT_EQ(OpsOf(ops, "s", icon).at(0).at("lv"), 1);
  EXPECT_FALSE(OpsOf(ops, "s", icon).at(0).contains("t")) << "only the changed part is sent";

  label->SetAccessibleName("A, right place");
  driver.Step();
  EXPECT_EQ(OpsOf(Ops(), "s", label).at(0).at("an"), "A, right place");
  label->SetAccessibleName("A, right place");  // unchanged: nothing to send
  driver.Step();
  EXPECT_TRUE(Ops().empty());
}

}  // namespace
}  // namespace marbleth
