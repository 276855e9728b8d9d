// WebAudio: the browser side of platform/web/WebAudio.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
//
// marbleth.audio plays one-shot effects on a small pool of players (the
// oldest busy one is taken over when all are busy) and one music track.
// Browsers refuse sound before the player's first tap or key, so nothing
// plays until then: effects asked for before it are dropped, the music
// starts with that tap. The music pauses while the page is hidden and goes
// on where it was after. A clip that is missing, fails to load or is
// refused is reported to the game (mb_audio_failed), never swallowed.
mergeInto(LibraryManager.library, {
  mb_js_audio_init: function () {
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    if (root.audio) return;
    const POOL_SIZE = 6;
    const audio = {
      pool: [],
      next: 0,
      music: null,
      musicClip: "",
      musicVolume: 1,
      musicWanted: false, // the game wants music (it may be held back)
      hidden: false,
      unlocked: false,
      failures: [],
      report(clip, reason) {
        audio.failures.push([clip, reason]);
        try {
          Module.ccall("mb_audio_failed", null, ["string", "string"], [clip, String(reason)]);
        } catch (e) { /* the module is gone */ }
      },
      source(clip) {
        const files = root.siteFiles || new Set();
        for (const ext of ["mp3", "ogg", "wav"]) {
          const name = "sounds/" + clip + "." + ext;
          if (files.has(name)) return name;
        }
        return "";
      },
      start(element, clip) {
        let started;
        try {
          started = element.play();
        } catch (error) {
          audio.report(clip, error && error.name ? error.name : error);
          return;
        }
        if (started && started.catch) {
          started.catch((error) => {
            // A pause or a new source cut the start short: not a failure.
            if (error && error.name === "AbortError") return;
            audio.report(clip, error && error.name ? error.name : error);
          });
        }
      },
      player() {
        if (audio.pool.length < POOL_SIZE) {
          const element = new Audio();
          element.preload = "auto";
          element.addEventListener("error", () => {
            const code = element.error ? element.error.code : 0;
            audio.report(element.dataset.clip || "", "load error " + code);
          });
          audio.pool.push(element);
          return element;
        }
        // Reuse a free player, else the one started longest ago.
        for (const element of audio.pool) if (element.paused || element.ended) return element;
        const element = audio.pool[audio.next];
        audio.next = (audio.next + 1) % POOL_SIZE;
        return element;
      },
      effect(clip, volume) {
        const source = audio.source(clip);
        if (!source) { audio.report(clip, "missing"); return; }
        if (!audio.unlocked || audio.hidden) return;
        const element = audio.player();
        element.dataset.clip = clip;
        if (element.getAttribute("src") !== source) element.src = source;
        else element.currentTime = 0;
        element.volume = volume;
        audio.start(element, clip);
      },
      playMusic(clip, loop) {
        audio.stopMusic();
        const source = audio.source(clip);
        if (!source) { audio.report(clip, "missing"); return; }
        // Nothing is loaded before it can play (after the first tap).
        const element = new Audio();
        element.preload = "none";
        element.src = source;
        element.dataset.clip = clip;
        element.loop = !!loop;
        element.volume = audio.musicVolume;
        element.addEventListener("error", () => {
          audio.report(clip, "load error " + (element.error ? element.error.code : 0));
        });
        audio.music = element;
        audio.musicClip = clip;
        audio.musicWanted = true;
        audio.resumeMusic();
      },
      resumeMusic() {
        if (audio.music && audio.musicWanted && audio.unlocked && !audio.hidden && audio.music.paused) {
          audio.start(audio.music, audio.musicClip);
        }
      },
      stopMusic() {
        if (audio.music) audio.music.pause();
        audio.music = null;
        audio.musicClip = "";
        audio.musicWanted = false;
      },
      setHidden(hidden) {
        audio.hidden = hidden;
        if (hidden) {
          if (audio.music) audio.music.pause();
          for (const element of audio.pool) element.pause();
        } else {
          audio.resumeMusic();
        }
      },
      unlock() {
        if (audio.unlocked) return;
        audio.unlocked = true;
        audio.resumeMusic();
      },
    };
    root.audio = audio;
    const unlock = (ev) => {
      if (ev.isTrusted === false) return;
      audio.unlock();
      for (const name of ["pointerdown", "keydown", "touchend"]) window.removeEventListener(name, unlock, true);
    };
    for (const name of ["pointerdown", "keydown", "touchend"]) window.addEventListener(name, unlock, true);
  },

  mb_js_audio_effect: function (clip, volume) {
    globalThis.marbleth.audio.effect(UTF8ToString(clip), volume);
  },

  mb_js_audio_music: function (clip, loop) {
    globalThis.marbleth.audio.playMusic(UTF8ToString(clip), loop !== 0);
  },

  mb_js_audio_stop_music: function () {
    globalThis.marbleth.audio.stopMusic();
  },

  mb_js_audio_music_volume: function (volume) {
    const audio = globalThis.marbleth.audio;
    audio.musicVolume = volume;
    if (audio.music) audio.music.volume = volume;
  },

  mb_js_audio_page_hidden: function (hidden) {
    globalThis.marbleth.audio.setHidden(hidden !== 0);
  },

  mb_js_vibrate: function () {
    if (navigator.vibrate) navigator.vibrate(40);
  },
});
