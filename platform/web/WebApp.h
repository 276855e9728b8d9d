#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/IDevice.h"
#include "platform/IGame.h"
#include "platform/Math.h"
#include "platform/web/OfflineDocumentStore.h"
#include "platform/web/WebAds.h"
#include "platform/web/WebAnalytics.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebClipboard.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebFileSystem.h"
#include "platform/web/WebHttp.h"
#include "platform/web/WebNotifications.h"
#include "platform/web/WebPushMessaging.h"
#include "platform/web/WebRandom.h"
#include "platform/web/WebReview.h"
#include "platform/web/WebShare.h"
#include "platform/web/WebShortLinks.h"
#include "platform/web/WebTextResources.h"
#include "platform/web/WebUrlOpener.h"

namespace marbleth {

enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };
// What the page's text field reports (mb_text_input).
enum class TextInputEventKind { Changed = 0, EndEdit = 1, Submit = 2, Focus = 3 };

// The game in a browser page: owns the web services, prepares the saved
// files and text resources, boots the game and runs the frame loop on
// requestAnimationFrame. Each frame's change list goes to the page's
// renderer (web/renderer.js); the page's input comes back through the
// exported functions of WebExports.cpp. The game itself comes from the
// entry point (app/web/WebMain.cpp) as an IGame.
//
// Taps, keys and button activations are queued for the start of the next
// frame (the engine's input step). Pause and quit reach the game at once,
// because a hidden or closing page runs no more frames, and the files are
// written back to IndexedDB right after.
class WebApp {
 public:
  static WebApp& Get();

  // Installs the services, tells the renderer to start (which reports the
  // window size), starts the frame loop, and boots the game once the saved
  // files and the text resources are loaded. `game` outlives the page.
  void Start(IGame& game);

  void Resize(int widthPx, int heightPx, ScreenRect safeArea);
  void Pointer(PointerPhase phase, int pointerId, Vec2 canvasTopLeft);
  void Key(const std::string& key, bool down);
  void Activate(uint32_t nodeId);
  // A text field's event (TextInputEvent) with the field's whole text.
  void TextInputEvent(uint32_t nodeId, int kind, const std::string& text);
  // A wheel turn at a canvas point, in canvas units (positive: down).
  void Wheel(Vec2 canvasTopLeft, float deltaY);
  // Canvas units per CSS pixel, as the page draws the stage.
  void SetUnitsPerCssPixel(float units);
  void Visibility(bool hidden);
  // An advert of WebAds covers the game (true) or has gone (false).
  void AdShowing(bool showing);
  void Quit();

  bool booted() const { return booted_; }

 private:
  struct PointerTrack {
    Vec2 start;
    Vec2 last;
    bool moved = false;
  };

  static void FrameCallback();
  void Frame();
  void StartStepDone();
  void Boot();
  // Pauses while the page is hidden or an advert shows, resumes after both.
  void UpdatePause();

  WebClock clock_;
  WebRandom random_;
  WebFileSystem files_;
  WebHttp http_;
  OfflineDocumentStore documents_;
  WebAnalytics analytics_;
  WebPushMessaging push_;
  WebShortLinks shortLinks_;
  WebAds ads_;
  WebNotifications notifications_;
  WebReview review_;
  WebShare share_;
  WebClipboard clipboard_;
  WebUrlOpener urlOpener_;
  WebDevice device_;
  WebTextResources textResources_;
  WebAudio audio_;

  IGame* game_ = nullptr;
  int pendingStartSteps_ = 0;
  bool booted_ = false;
  bool paused_ = false;
  bool pageHidden_ = false;
  bool adShowing_ = false;
  bool quit_ = false;
  double lastFrameMs_ = 0;
  std::map<int, PointerTrack> pointers_;
};

}  // namespace marbleth
