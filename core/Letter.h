#pragma once
#include <string>

#include "core/ColorLetterState.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace marbleth {

class Button;
class Image;
class Node;
class Text;

// One keyboard key of the question screen. It sits either in its own cell of
// the keyboard grid or on an answer tile; the question screen (Gameplay)
// moves it between the two. The key's character is always the label's text.
//
// The look (GameplayView) supplies `label`, `image` and `button`, the plain
// key picture in `whiteSprite`, the colour marks (`mark`: a check mark on a
// green key, a dot on a yellow one; `strike`: the line across a grey key),
// and binds the button to OnClick and SoundClick. The key's node carries its
// accessible name, letter and state in words ("A, right place"). Main
// thread only.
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
  Text* mark = nullptr;
  Node* strike = nullptr;
  Color keyColor = Color::Hex(0xF4F1E8);
  Color keyTextColor = Color::Hex(0x1A1B3A);
  Color greenColor = Color::Hex(0x2FBF71);
  Color yellowColor = Color::Hex(0xF2A93B);
  Color disableColor = Color::Hex(0x5B5E7A);
  Color disableTextColor = Color::Hex(0x9A9CB8);
  // Right place and elsewhere with the high-contrast setting on.
  static inline const Color kHighContrastGreen = Color::Hex(0x3D7DFF);
  static inline const Color kHighContrastYellow = Color::Hex(0xFF8A00);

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
  void SetIsKeyBoard(bool value);
  void SetTileIndex(int index);
  int GetTileIndex() const { return tileIndex; }
  int GetKeyBoardIndex() const { return keyBoardindex; }
  ColorLetterState GetColorState() const { return letterColorLetterState; }

  // The key would take a press now: its button is on and interactable.
  bool IsPressable() const;
  // Colours, marks and the spoken state after a change.
  void RefreshState();
};

}  // namespace marbleth
