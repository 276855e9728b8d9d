#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace marbleth {

namespace {

// clang-format off
EM_JS(void, mb_js_audio_init, (), {
  const root = (globalThis.marbleth = globalThis.marbleth || {});
  if (root.audio) return;
  root.audio = {
    music: null,
    musicVolume: 1,
    source(clip) {
      const files = root.siteFiles || new Set();
      for (const ext of ["mp3", "ogg", "wav"]) {
        const name = "sounds/" + clip + "." + ext;
        if (files.has(name)) return name;
      }
      return files.size ? "" : "sounds/" + clip + ".mp3";
    },
    play(element) {
      const started = element.play();
      if (started && started.catch) started.catch(() => {});
    }
  };
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_audio_effect, (const char* clip, double volume), {
  const audio = globalThis.marbleth.audio;
  const source = audio.source(UTF8ToString(clip));
  if (!source) return;
  const element = new Audio(source);
  element.volume = volume;
  audio.play(element);
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_audio_music, (const char* clip, int loop), {
  const audio = globalThis.marbleth.audio;
  const source = audio.source(UTF8ToString(clip));
  if (audio.music) audio.music.pause();
  audio.music = null;
  if (!source) return;
  const element = new Audio(source);
  element.loop = loop !== 0;
  element.volume = audio.musicVolume;
  audio.music = element;
  audio.play(element);
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_audio_stop_music, (), {
  const audio = globalThis.marbleth.audio;
  if (audio.music) audio.music.pause();
  audio.music = null;
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_audio_music_volume, (double volume), {
  const audio = globalThis.marbleth.audio;
  audio.musicVolume = volume;
  if (audio.music) audio.music.volume = volume;
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_vibrate, (), {
  if (navigator.vibrate) navigator.vibrate(40);
});
// clang-format on

double Clamp01(float v) {
  return static_cast<double>(std::clamp(v, 0.f, 1.f));
}

void EnsureInit() {
  static bool done = false;
  if (!done) mb_js_audio_init();
  done = true;
}

}  // namespace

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

}  // namespace marbleth
