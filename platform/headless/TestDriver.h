#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace marbleth {

// Drives the engine for tests: a fresh engine and headless platform, frames
// stepped by hand, game time advanced in frames, nodes found by name or
// path and tapped through the real raycast.
//
// Input goes the way the page sends it: queued (Engine::Post) to the start
// of the next frame, which the driver then steps; so handlers run inside a
// frame, before its starts and updates, and after work posted before them.
class TestDriver {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  explicit TestDriver(uint32_t seed = 5489u);
  ~TestDriver();

  HeadlessPlatform& platform() { return *platform_; }
  Engine& engine() { return Engine::Get(); }

  // One frame of `dt` seconds; the device clock moves along.
  void Step(float dt = kFrame);
  void StepFrames(int frames, float dt = kFrame);
  // Steps frames until `seconds` of game time have passed.
  void Advance(double seconds, float dt = kFrame);
  // Steps until the condition holds or `maxSeconds` pass; true if it held.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 10.0);

  // First node of that name; a path with '/' is looked up from the root
  // ("Scene/Canvas/Play"), or relative to any node of the first name.
  Node* Find(const std::string& nameOrPath) const;
  std::vector<Node*> FindAll(const std::string& name) const;
  // Active in hierarchy.
  bool IsShown(const std::string& nameOrPath) const;
  std::string TextOf(const std::string& nameOrPath) const;

  // A tap at the node's centre through the raycast, followed by one frame.
  // Returns true when the tap reached that node's button and fired it.
  bool Tap(const std::string& nameOrPath);
  bool Tap(Node* node);
  // A tap at a canvas point (bottom-left origin).
  void TapAt(Vec2 canvasPoint);
  // A drag from one canvas point to another in `steps` moves, one frame
  // each; the release comes in one more frame.
  void Drag(Vec2 from, Vec2 to, int steps = 5);
  // A wheel turn over a canvas point (deltaY > 0 shows what lies further
  // down), followed by one frame.
  void Wheel(Vec2 canvasPoint, float deltaY);
  // Key down and up, followed by one frame.
  void PressKey(const std::string& key);

  // Types into a text field as the page does: focus, the field's whole new
  // text (typed or pasted), then Enter (submit and end of edit) or leaving
  // the field (end of edit only), followed by one frame. False when the node
  // has no text field.
  enum class TypingEnd { Leave, Submit };
  bool Type(const std::string& nameOrPath, const std::string& text,
            TypingEnd end = TypingEnd::Leave);

  // The change list of the last Step() (empty when nothing changed).
  const std::string& lastChangeList() const { return lastChangeList_; }

 private:
  Vec2 TopLeft(Vec2 canvasPoint) const;

  std::unique_ptr<HeadlessPlatform> platform_;
  std::string lastChangeList_;
  int taps_ = 0;
};

}  // namespace marbleth
