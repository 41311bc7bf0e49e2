// Level 1 in a phone's browser, by touch: loads and draws, the hint route completes the level,
// Continue moves on, a reload keeps the level and the switches, the settings panel opens, and after
// the first load the page works with the network cut.
const test = require("node:test");
const assert = require("node:assert");
const { PHONES, serve, launch, phoneContext, open, frames, state, waitFor, settled, tap, toFirstLevel, playHint } = require("./support");

const COMPLETE_1 = '{"event":"LevelProgression","params":{"LevelComplete":"Level 1"},"sdk":"app_metrics"}';

for (const phone of PHONES) {
  test(`phone ${phone.name}`, async (t) => {
    const server = await serve();
    const browser = await launch();
    const context = await phoneContext(browser, phone);
    const page = await context.newPage();
    t.after(async () => { await browser.close(); await server.close(); });

    await t.test("loads and draws the splash at the device pixel ratio", async () => {
      await open(page, server.url);
      const drawn = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const px = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        const colours = new Set();
        for (let i = 0; i < px.length; i += 4 * 97) colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
        return { w: c.width, h: c.height, colours: colours.size, alpha: px[3] };
      });
      assert.deepStrictEqual([drawn.w, drawn.h], [phone.width * phone.dpr, phone.height * phone.dpr]);
      assert.ok(drawn.colours > 3, `the canvas shows ${drawn.colours} colours: nothing drawn`);
      assert.strictEqual(drawn.alpha, 255);
      assert.strictEqual((await state(page)).scene, 0);
    });

    await t.test("level 1 played by touch along its hint route completes", async () => {
      const before = await toFirstLevel(page);
      assert.strictEqual(before.levelText, "Level 1");
      // The first touch started Web Audio, and the play scene's music is sounding.
      const audio = await page.evaluate(() => window.oneline.audio());
      assert.ok(audio.running && audio.voices >= 1, `audio after the first touch: ${JSON.stringify(audio)}`);
      await playHint(page);
      const after = await waitFor(page, "the complete panel", (s) => s.active.includes("ContinueButton"));
      assert.strictEqual(after.figure.allCompleted, true);
    });

    await t.test("Continue advances to level 2, and the analytics lines reach the page", async () => {
      await tap(page, "ContinueButton");  // once the panel's entrance has landed
      const s = await waitFor(page, "level 2", (s) => s.levelText === "Level 2" && s.figure && s.figure.isUpdating);
      assert.strictEqual(s.prefs.OneLineLevelNumber, 2);
      assert.ok(await page.evaluate((l) => window.oneline.analytics.includes(l), COMPLETE_1), "no LevelComplete event");
    });

    await t.test("the settings panel opens: music mutes and sounds again, the sound switch turns, the privacy policy opens in a tab", async () => {
      await tap(page, "SettingsButton");
      await waitFor(page, "the settings panel", (s) => s.active.includes("SettingsPanel"));
      await settled(page, "MusicButton");  // the panel's entrance: its buttons move until it has landed
      // Music off mutes the looping music voice; on again, it sounds at full gain.
      const music = async () => (await page.evaluate(() => window.oneline.audio())).sounding.filter((v) => v.loop);
      assert.ok((await music()).length >= 1 && (await music()).every((v) => v.gain > 0), JSON.stringify(await music()));
      await tap(page, "MusicButton");
      assert.ok((await music()).length >= 1 && (await music()).every((v) => v.gain === 0), `music after switching it off: ${JSON.stringify(await music())}`);
      await tap(page, "MusicButton");
      assert.ok((await music()).length >= 1 && (await music()).every((v) => v.gain > 0), JSON.stringify(await music()));
      const before = (await state(page)).prefs;
      await tap(page, "SoundButton");
      const after = (await state(page)).prefs;
      assert.notDeepStrictEqual(after, before, "the sound switch stored nothing");
      // The tab the page asks for is recorded instead of opened: a real one would push the game's
      // tab to the background, where headless Chromium slows its frames to a crawl.
      await page.evaluate(() => { window.open = (url, target, features) => { window.openedTabs = [url, target, features]; return null; }; });
      await tap(page, "PrivacyButton");
      assert.deepStrictEqual(await page.evaluate(() => window.openedTabs), ["https://oneline-game.example/privacy", "_blank", "noopener"]);
      assert.deepStrictEqual(await page.evaluate(() => window.oneline.opened), ["https://oneline-game.example/privacy"]);
      await tap(page, "SettingsCloseButton");
      await waitFor(page, "the settings panel closed", (s) => !s.active.includes("SettingsPanel"));
    });

    await t.test("Escape held down opens the settings once; the back gesture closes them", async () => {
      await page.keyboard.down("Escape");
      await page.keyboard.down("Escape");  // held: the browser repeats it
      await page.keyboard.up("Escape");
      await waitFor(page, "the settings panel", (s) => s.active.includes("SettingsPanel"));
      await settled(page, "SettingsCloseButton");
      assert.ok((await state(page)).active.includes("SettingsPanel"), "a repeat of the held key closed the settings again");
      await page.evaluate(() => history.back());
      await waitFor(page, "the settings panel closed", (s) => !s.active.includes("SettingsPanel"));
    });

    await t.test("a reload keeps the stored level and switches", async () => {
      const before = await state(page);
      await open(page, server.url);
      const after = await waitFor(page, "the play scene", (s) => s.scene === 1 && s.figure && s.figure.isUpdating);
      assert.strictEqual(after.levelText, "Level 2");
      for (const [key, value] of Object.entries(before.prefs))
        assert.strictEqual(after.prefs[key], value, `${key} after the reload`);
      const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("oneline:")).length);
      assert.ok(stored >= Object.keys(before.prefs).length);
      // The consent answer is kept in the default values' storage: the form does not ask again.
      assert.ok(!after.active.includes("ConsentDialog"), "the consent form asked again after a reload");
      const defaults = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("oneline-defaults:oneline:")).length);
      assert.ok(defaults >= 1, "no default values in localStorage");
    });

    await t.test("a damaged stored item is reported by its key and left in place", async () => {
      const kept = await page.evaluate(() => localStorage.getItem("oneline:oneline:OneLineLevel"));
      await page.evaluate(() => localStorage.setItem("oneline:oneline:OneLineLevel", "7x"));
      await open(page, server.url);
      const s = await waitFor(page, "the play scene", (s) => s.scene === 1 && s.figure && s.figure.isUpdating);
      const errors = await page.evaluate(() => window.oneline.log.filter((l) => l.level === 2).map((l) => l.line));
      assert.ok(errors.some((l) => l.includes('item "oneline:oneline:OneLineLevel" holds "7x"')), JSON.stringify(errors));
      assert.strictEqual(await page.evaluate(() => localStorage.getItem("oneline:oneline:OneLineLevel")), "7x");
      assert.strictEqual(s.prefs.OneLineLevelNumber, 2);
      // Put back what the game stored, for the offline run below.
      await page.evaluate((v) => localStorage.setItem("oneline:oneline:OneLineLevel", v), kept);
      await open(page, server.url);
    });

    await t.test("offline after the first load: reloads into level 2 and plays it", async () => {
      // The worker says when it keeps this build's files; the page of a later visit had them from it.
      await page.waitForFunction(() => window.oneline.offline === true, null, { timeout: 30000 });
      // The network cut twice over: the browser offline and the server gone.
      await context.setOffline(true);
      await server.close();
      try {
        await open(page, server.url);
        const s = await waitFor(page, "level 2 offline", (s) => s.scene === 1 && s.levelText === "Level 2" && s.figure && s.figure.isUpdating);
        assert.ok(s);
        await playHint(page);
        const done = await waitFor(page, "level 2 complete offline", (s) => s.active.includes("ContinueButton"));
        assert.strictEqual(done.figure.allCompleted, true);
        assert.strictEqual(done.figure.traced.length, done.figure.edges);
      } finally {
        await context.setOffline(false);
      }
    });
    await frames(page, 1);
  });
}
