// Entry point of the browser build: the game on the web platform. The
// functions the page calls are in platform/web/WebExports.cpp.
#include "app/web/WebGame.h"
#include "platform/web/WebApp.h"

int main() {
  static marbleth::WebGame game;
  marbleth::WebApp::Get().Start(game);
  return 0;
}
