#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// Base of every pop-up. Its template gives it a full-screen dimmed button
// behind the panel (`closePopUpBlackButton`), an optional close button and
// an animator with a "Show" clip and a "Hide" clip whose end event
// "DestroyPopUp" destroys the pop-up.
//
// Life: created (shown, or hidden and queued by PopUpManager) -> Start on
// the first frame it is shown -> ClosePopUp -> "Hide" plays while every
// touch on the pop-up is swallowed -> destroyed at the clip's end. The next
// queued pop-up is shown as soon as ClosePopUp runs.
class PopUp : public Behaviour {
 public:
  static constexpr const char* kShowTrigger = "Show";
  static constexpr const char* kHideTrigger = "Hide";
  static constexpr const char* kDestroyEvent = "DestroyPopUp";

  // Whether a tap on the dimmed background closes the pop-up. Set before
  // the pop-up starts (the opener may change the template's default).
  bool canClosePopUp = true;
  Node* closePopUpBlackButton = nullptr;
  // The panel's close button, if the look has one; it always closes.
  Node* closeButton = nullptr;

  // Whether the back key closes the pop-up now. By default it does what a
  // tap on the dimmed background does; a pop-up with its own way out says
  // otherwise.
  virtual bool ClosesOnBack() const { return canClosePopUp; }

  void Awake() override;
  // Derived pop-ups call this first, then localize their texts.
  void Start() override;
  // Hides and destroys the pop-up and lets the manager show the next one.
  // A second call while it is already closing does nothing.
  virtual void ClosePopUp();
  // Makes the dimmed button a transparent, listener-less cover above the
  // whole pop-up, so that nothing on it takes a tap any more.
  void TouchDisable();
  void DestroyPopUp();
  bool isClosing() const { return closing_; }

 private:
  bool closing_ = false;
};

}  // namespace marbleth
