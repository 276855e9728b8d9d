#pragma once
#include <string>

#include "core/ColorLetterState.h"
#include "platform/Behaviour.h"

namespace marbleth {

class Button;
class Image;
class Text;

// One keyboard key of the question screen. It sits either in its own cell of
// the keyboard grid or on an answer tile; the question screen (Gameplay)
// moves it between the two. The key's character is always the label's text.
//
// The look (GameplayView) supplies `label`, `image` and `button`, the plain
// key picture in `whiteSprite`, and binds the button to OnClick and
// SoundClick. Main thread only.
class Letter : public Behaviour {
 public:
  int tileIndex = -1;      // slot of the tile the key sits on; meaningful while !isKeyBoard
  int keyBoardindex = -1;  // position in the question's letters, and of the key's own cell
  bool isKeyBoard = true;  // in its keyboard cell
  Text* label = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  ColorLetterState letterColorLetterState = ColorLetterState::white;
  std::string whiteSprite;  // the key's background before it turns green or yellow

  // A fresh white key in its cell: index, character, pressable.
  void CreateLetter(int currentIndex, const std::string& text);
  // Hands the press to the question screen.
  void OnClick();
  void SoundClick();
  // Right place: locked for good (takes no more presses, keeps its colours).
  void SetGreen();
  // In the answer elsewhere: still pressable.
  void SetYellow();
  // Not in the answer: non-interactable, drawn greyed.
  void DisableLetter();
  std::string GetLetter() const;

  bool IsKeyBoard() const { return isKeyBoard; }
  void SetIsKeyBoard(bool value) { isKeyBoard = value; }
  void SetTileIndex(int index) { tileIndex = index; }
  int GetTileIndex() const { return tileIndex; }
  int GetKeyBoardIndex() const { return keyBoardindex; }
  ColorLetterState GetColorState() const { return letterColorLetterState; }

  // The key would take a press now: its button is on and interactable.
  bool IsPressable() const;
};

}  // namespace marbleth
