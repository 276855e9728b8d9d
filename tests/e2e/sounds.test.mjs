// The game's sound clips in a real browser: every effect the game plays is
// listed in the site's files, and Chromium decodes it to a clip of the
// expected length. Runs after the loader scenarios, with the server gone, so
// the clips come from the page's offline cache.
import assert from "node:assert/strict";

// Sound ids and the lengths scripts/make-sounds gives them (seconds).
const CLIPS = {
  click: 0.045,
  reward: 0.5,
  reward_anim: 0.12,
  star: 0.45,
  correct: 0.6,
  error: 0.35,
  social_media_reward: 0.7,
  music: 24,
};

export const scenarios = [
  {
    name: "every sound clip decodes in the browser, offline too",
    slug: "sounds",
    async run({ context }) {
      const page = context().pages()[0];
      assert.ok(page, "no page left open by the earlier scenarios");
      const decoded = await page.evaluate(async (ids) => {
        const files = await (await fetch("files.json")).json();
        const out = {};
        for (const id of ids) {
          const name = `sounds/${id}.wav`;
          if (!files.includes(name)) {
            out[id] = "not in files.json";
            continue;
          }
          try {
            const bytes = await (await fetch(name)).arrayBuffer();
            const audio = new OfflineAudioContext(1, 1, 22050);
            const buffer = await audio.decodeAudioData(bytes);
            out[id] = buffer.duration;
          } catch (error) {
            out[id] = `not decoded: ${error}`;
          }
        }
        return out;
      }, Object.keys(CLIPS));
      for (const [id, seconds] of Object.entries(CLIPS)) {
        assert.equal(typeof decoded[id], "number", `${id}: ${decoded[id]}`);
        assert.ok(Math.abs(decoded[id] - seconds) < 0.01, `${id} lasts ${decoded[id]} s, not ${seconds} s`);
      }
    },
  },
];
