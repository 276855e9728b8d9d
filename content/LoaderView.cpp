#include "content/LoaderView.h"

#include "content/LoaderController.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace marbleth {

namespace {

constexpr Color kBackground = Color::Hex(0x2B2D5C);
constexpr Color kBarBack = Color::Hex(0x1A1B3A);
constexpr Color kBarFill = Color::Hex(0xFFC93C);

Node* MakeText(Node* parent, const char* name, const char* text, float size, Vec2 anchor, Vec2 box,
               Vec2 position) {
  Node* node = parent->CreateChild(name);
  node->SetFixed(anchor, box, position);
  Text* label = node->AddText();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(Color::White());
  label->SetBold(true);
  return node;
}

}  // namespace

Node* LoaderView::Build(Node* parent) {
  Node* canvas = parent->CreateChild("LoaderCanvas");
  canvas->SetStretch();
  canvas->AddImage()->SetColor(kBackground);

  Node* panel = canvas->CreateChild("LoadingPanel");
  panel->SetStretch();
  panel->AddCanvasGroup();

  MakeText(panel, "LoadingText", "LOADING...", 72, {0.5f, 0.5f}, {900, 120}, {0, 160});

  Node* bar = panel->CreateChild("LoadingBar");
  bar->SetFixed({0.5f, 0.5f}, {800, 60}, {0, 0});
  bar->AddImage()->SetColor(kBarBack);
  Node* fill = bar->CreateChild("LoadingFill");
  fill->SetStretch(6, 6, 6, 6);
  Image* fillImage = fill->AddImage();
  fillImage->SetColor(kBarFill);
  fillImage->SetFillMethod(FillMethod::Horizontal);
  fillImage->SetFillAmount(0);
  fillImage->SetRaycastTarget(false);

  Node* button = canvas->CreateChild("TapButton");
  button->SetFixed({0.5f, 0.5f}, {420, 140}, {0, -260});
  button->AddImage()->SetColor(kBarFill);
  button->AddButton();
  MakeText(button, "TapButtonLabel", "Tap", 60, {0.5f, 0.5f}, {400, 120}, {})
      ->text()
      ->SetColor(kBackground);
  button->SetActive(false);

  Node* count = MakeText(canvas, "TapCount", "", 56, {0.5f, 0.5f}, {900, 100}, {0, -440});
  count->SetActive(false);

  auto* controller = canvas->AddBehaviour<LoaderController>();
  controller->loading = panel;
  controller->loadingImage = fill;
  controller->loaderText = panel->Find("LoadingText");
  controller->tapButton = button;
  controller->tapCount = count;
  return canvas;
}

}  // namespace marbleth
