#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace marbleth {

class Button;
class Engine;

struct KeyEvent {
  std::string key;  // "a", "Backspace", "Enter", "PageDown", ...
  bool down = true;
};

// Pointer, wheel and key input, in canvas units with the origin at the
// top-left (y down), as the page sends it. The page queues every event to the
// start of the next frame (the test driver does the same), so handlers run
// inside a frame, before its starts and updates.
//
// A press goes to the topmost raycast target under it (see Raycaster). It
// becomes a drag once it has moved the drag threshold away from the press
// point; the threshold is kDragThresholdCssPixels CSS pixels, in canvas units
// through the scale the page reports (SetCanvasUnitsPerCssPixel). A drag goes
// to the nearest live drag handler at or above the pressed node; when there
// is one, the press no longer clicks. Without one, a slide still clicks if
// it ends on the pressed button. A release fires the pressed button only if
// a tap there would reach the same button.
//
// The wheel goes to the nearest scroll handler under the pointer that uses
// it. The last scroll handler pressed or wheeled over has the focus and
// takes PageUp, PageDown, Home and End before the key listeners; every other
// key reaches every key listener.
class InputDispatcher {
 public:
  static constexpr float kDragThresholdCssPixels = 8.f;
  // A phone 390 CSS pixels wide shows the 1080-unit canvas at about 2.8
  // units per CSS pixel; used until the page reports its own scale.
  static constexpr float kDefaultCanvasUnitsPerCssPixel = 2.8f;

  explicit InputDispatcher(Engine& engine) : engine_(engine) {}

  void PointerDown(int pointerId, Vec2 canvasTopLeft);
  void PointerMove(int pointerId, Vec2 canvasTopLeft);
  void PointerUp(int pointerId, Vec2 canvasTopLeft);
  // deltaY in canvas units, positive for a wheel turned towards the player
  // (show what lies further down).
  void Wheel(Vec2 canvasTopLeft, float deltaY);
  void Key(const KeyEvent& event);
  // Keyboard activation of a focused button: fires only if a tap at its
  // centre would reach it.
  void ActivateButton(uint32_t nodeId);

  int AddKeyListener(std::function<void(const KeyEvent&)> listener);
  void RemoveKeyListener(int token);

  void SetCanvasUnitsPerCssPixel(float units);
  float canvasUnitsPerCssPixel() const { return unitsPerCssPixel_; }
  // In canvas units.
  float dragThreshold() const { return kDragThresholdCssPixels * unitsPerCssPixel_; }

  // Topmost active raycast target at the point (bottom-left origin).
  Node* Raycast(Vec2 canvasPoint);
  // The button a tap at the point would fire, or null; `blocked` tells that a
  // button was found but cannot take the tap.
  Button* ButtonAt(Vec2 canvasPoint, bool* blocked = nullptr);

  void Clear();

 private:
  struct Press {
    Vec2 start;
    Vec2 last;
    NodeHandle target;
    NodeHandle dragNode;
    bool dragging = false;
  };
  Vec2 ToCanvas(Vec2 topLeft) const;
  void Focus(Node* hit);
  IScrollHandler* FocusedScroller() const;

  Engine& engine_;
  std::map<int, Press> presses_;
  std::map<int, std::function<void(const KeyEvent&)>> keyListeners_;
  int nextKeyToken_ = 1;
  BehaviourHandle focus_;
  std::vector<std::string> takenKeys_;  // held down, taken by the focused view
  float unitsPerCssPixel_ = kDefaultCanvasUnitsPerCssPixel;
};

}  // namespace marbleth
