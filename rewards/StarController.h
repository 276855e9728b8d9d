#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// A star counter: shows the current content database's stars in short
// form, refreshed whenever it becomes active and then moved by arriving
// stars, never past the database's stars. Instance is the last one created.
class StarController : public Behaviour {
 public:
  static inline StarController* Instance = nullptr;

  Node* starText = nullptr;
  int64_t starTextAmount = 0;

  ~StarController() override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void UpdateStars();
  void UpdateTextStarAnim(int64_t n);

  static void UpdateTextStarAnimAll(int64_t n);
  static const std::vector<StarController*>& All() { return all_; }
  // Stars of the database the player record has chosen (0 when it is not
  // loaded).
  static int64_t CurrentStars();

 private:
  void Show();
  void Forget();
  static inline std::vector<StarController*> all_;
};

}  // namespace marbleth
