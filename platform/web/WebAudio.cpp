/*
 * Forwards sound requests to the page's script, setting up its players on the first call that
 * needs them. Failures come back through mb_audio_failed and are queued, so the listener runs
 * inside a frame and not in the middle of a page event.
 */
#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

// One listener for the whole program, because the page reports through a static method that has no
// WebAudio object.
IAudio::FailureListener& Listener() {
  static IAudio::FailureListener listener;
  return listener;
}

double Clamp01(float v) {
  return static_cast<double>(std::clamp(v, 0.f, 1.f));
}

// Runs the page's set-up once, so Init may be called again or come after another sound call.
void EnsureInit() {
  static bool done = false;
  if (!done) mb_js_audio_init();
  done = true;
}

}  // namespace

void WebAudio::Init() {
  EnsureInit();
}

void WebAudio::PlayEffect(const std::string& clip, float volume) {
  EnsureInit();
  mb_js_audio_effect(clip.c_str(), Clamp01(volume));
}

void WebAudio::PlayMusic(const std::string& clip, bool loop) {
  EnsureInit();
  mb_js_audio_music(clip.c_str(), loop ? 1 : 0);
}

void WebAudio::StopMusic() {
  EnsureInit();
  mb_js_audio_stop_music();
}

void WebAudio::SetMusicVolume(float volume) {
  EnsureInit();
  mb_js_audio_music_volume(Clamp01(volume));
}

void WebAudio::Vibrate() {
  mb_js_vibrate();
}

void WebAudio::SetFailureListener(FailureListener listener) {
  Listener() = std::move(listener);
}

void WebAudio::PageHidden(bool hidden) {
  EnsureInit();
  mb_js_audio_page_hidden(hidden ? 1 : 0);
}

void WebAudio::ReportFailure(const std::string& clip, const std::string& reason) {
  WebCallbacks::Later([clip, reason] {
    // Looked up when the queued call runs, so a listener set in the meantime receives the failure.
    if (Listener()) Listener()(clip, reason);
  });
}

}  // namespace marbleth

extern "C" EMSCRIPTEN_KEEPALIVE void mb_audio_failed(const char* clip, const char* reason) {
  marbleth::WebAudio::ReportFailure(clip ? clip : "", reason ? reason : "");
}
