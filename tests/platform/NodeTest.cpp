/*
 * Checks the node tree: lookup by path and name, sibling order, reparenting, and destruction with
 * the handles that outlive it. Nodes are made under the driver's scene root and used through raw
 * pointers. Destruction takes effect when the driver steps, so after a step a destroyed node may
 * be asked about through its handle alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/TestDriver.h"
#include "tests/platform/ProbeBehaviour.h"

namespace marbleth {
namespace {

class NodeTest : public ::testing::Test {
 protected:
  Node* scene() { return driver.engine().sceneRoot(); }
  TestDriver driver;
};

TEST_F(NodeTest, PathsAndNamesFindNodes) {
  Node* panel = scene()->CreateChild("Panel");
  Node* play = panel->CreateChild("Play");
  Node* label = play->CreateChild("Label");
  EXPECT_EQ(panel->Find("Play/Label"), label);
  EXPECT_EQ(panel->Find("Play/Missing"), nullptr);
  // Find follows a path from the node's children, whereas FindDeep looks for a name at any depth.
  // The driver's Find accepts a path from below the root as well as one that starts deeper.
  EXPECT_EQ(scene()->FindDeep("Label"), label);
  EXPECT_EQ(label->Path(), "Root/Scene/Panel/Play/Label");
  EXPECT_EQ(driver.Find("Scene/Panel/Play"), play);
  EXPECT_EQ(driver.Find("Play/Label"), label);
  EXPECT_EQ(label->GetBehaviourInParent<ProbeBehaviour>(), nullptr);
}

TEST_F(NodeTest, SiblingIndexIsThePositionAmongChildren) {
  Node* a = scene()->CreateChild("A");
  Node* b = scene()->CreateChild("B");
  Node* c = scene()->CreateChild("C");
  EXPECT_EQ(c->SiblingIndex(), 2);
  // Order is now C, A, B. The clamped move then gives C, B, A, and the last one B, C, A.
  c->SetSiblingIndex(0);
  EXPECT_EQ(scene()->Child(0), c);
  EXPECT_EQ(a->SiblingIndex(), 1);
  a->SetSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(scene()->Child(2), a);
  b->SetAsFirstSibling();
  EXPECT_EQ(scene()->Child(0), b);
}

TEST_F(NodeTest, ReparentingKeepsStateAndFollowsTheNewParentsActivation) {
  std::vector<std::string> log;
  Node* shown = scene()->CreateChild("Shown");
  Node* hidden = scene()->CreateChild("Hidden");
  hidden->SetActive(false);
  Node* item = shown->CreateChild("Item");
  item->AddText()->SetText("kept");
  item->AddBehaviour<ProbeBehaviour>(&log, "item");
  // Drops what the probe logged while being added, so the comparison below sees just the effect of
  // the move.
  log.clear();

  item->SetParent(hidden);
  EXPECT_EQ(item->Parent(), hidden);
  EXPECT_EQ(item->text()->text(), "kept");
  EXPECT_FALSE(item->ActiveInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"item.disable"}));

  item->SetParent(item);  // a cycle is refused
  // The item already sits under this node, so the move would close a loop; the old parent must
  // remain.
  hidden->SetParent(item);
  EXPECT_EQ(hidden->Parent(), scene());
}

TEST_F(NodeTest, AHandleEmptiesWhenTheNodeIsDestroyed) {
  Node* n = scene()->CreateChild("N");
  Node* child = n->CreateChild("Child");
  NodeHandle handle = n->Handle();
  NodeHandle childHandle = child->Handle();
  // Destroying only marks the node, which is why it can still be read on the next line. The step
  // removes it together with its child.
  driver.engine().Destroy(n);
  EXPECT_TRUE(n->IsDestroyRequested());
  EXPECT_TRUE(handle);
  driver.Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(scene()->ChildCount(), 0u);
}

TEST_F(NodeTest, TheEngineRootsCannotBeDestroyed) {
  Engine& e = driver.engine();
  e.Destroy(e.sceneRoot());
  e.Destroy(e.persistentRoot());
  e.Destroy(e.root());
  // Removal waits for a step, so without this one the checks below would pass even if the roots
  // had been marked.
  driver.Step();
  EXPECT_NE(driver.Find("Scene"), nullptr);
  EXPECT_NE(driver.Find("Persistent"), nullptr);
}

}  // namespace
}  // namespace marbleth
