#pragma once
#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace marbleth {

class CanvasGroup;

// Fades its node's group opacity: in from 0 over `fadeInTime` whenever the
// node becomes active (if `fadeIn`), and out to 0 over `fadeOutTime` on
// FadeOut (if `fadeOut`). The node gets a canvas group if it has none. A new
// fade stops the one still running.
class FadeInAndOut : public Behaviour {
 public:
  bool fadeIn = false;
  float fadeInTime = 0.3f;
  bool fadeOut = false;
  float fadeOutTime = 0.3f;

  void Awake() override;
  void OnEnable() override;

  // Fades out and, if `deactivate`, deactivates the node at the end. With
  // `fadeOut` off there is no fade: a deactivation asked for happens at once.
  void FadeOut(bool deactivate);

  CanvasGroup& group();

  // Shows `node` and, `seconds` later, fades it out and deactivates it (at
  // once when it has no FadeInAndOut). The wait runs on `owner` and dies
  // with it; a node destroyed in the meantime is left alone.
  static void ShowForAWhile(Behaviour& owner, Node& node, double seconds);

 private:
  RoutineHandle fade_;
};

}  // namespace marbleth
