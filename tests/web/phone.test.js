// The phone's screen at 360x800: every touch target at least 44 CSS px each way and every text at
// least 12 CSS px on each screen a player reaches; a level's completion vibrates through
// navigator.vibrate; held sideways, the page asks for the phone upright and the game holds still;
// with localStorage full the game keeps what is stored, keeps running and says so once.
const test = require("node:test");
const assert = require("node:assert");
const { PHONES, serve, launch, phoneContext, open, frames, state, waitFor, tap, clearOverlays, toFirstLevel, playHint } = require("./support");

const MIN_TARGET = 44, MIN_TEXT = 12;
const phone = PHONES.find((p) => p.name === "360x800@2");

// The sizes once the screen has settled: entrances and pop-ins have landed when two looks half a
// second apart agree.
async function settledSizes(page) {
  let last = null;
  for (let round = 0; round < 20; round++) {
    await frames(page, 30);
    const now = await page.evaluate(() => window.oneline.uiSizes());
    if (last && JSON.stringify(now) === JSON.stringify(last)) return now;
    last = now;
  }
  throw new Error("the screen keeps changing size");
}

async function checkSizes(page, screen) {
  const { targets, texts } = await settledSizes(page);
  assert.ok(targets.length > 0, `${screen}: no touch targets`);
  const small = targets.filter(([, w, h]) => Math.min(w, h) < MIN_TARGET - 0.01).map(([n, w, h]) => `${n} ${w.toFixed(1)}x${h.toFixed(1)}`);
  assert.deepStrictEqual(small, [], `${screen}: targets under ${MIN_TARGET} CSS px`);
  const tiny = texts.filter(([, px]) => px < MIN_TEXT - 0.01).map(([n, px]) => `${n} ${px.toFixed(1)} px`);
  assert.deepStrictEqual(tiny, [], `${screen}: text under ${MIN_TEXT} CSS px`);
  return targets.map(([n]) => n);
}

test(`phone screen ${phone.name}`, async (t) => {
  const server = await serve();
  const browser = await launch();
  const context = await phoneContext(browser, phone);
  // What the page asks of the vibrator, whether or not this browser has one.
  await context.addInitScript(() => {
    window.vibrated = [];
    navigator.vibrate = (ms) => { window.vibrated.push(ms); return true; };
  });
  const page = await context.newPage();
  t.after(async () => { await browser.close(); await server.close(); });
  await open(page, server.url);

  await t.test("targets and text keep their sizes on every screen", async () => {
    await waitFor(page, "the consent form", (s) => s.scene === 1 && s.active.includes("ConsentDialog"));
    assert.ok((await checkSizes(page, "the consent form")).includes("ConsentPurpose1"));
    await clearOverlays(page);
    await waitFor(page, "the how-to-play panel", (s) => s.active.includes("HowToPlayCloseButton"));
    await checkSizes(page, "how to play");
    await tap(page, "HowToPlayCloseButton");
    await waitFor(page, "level 1", (s) => s.figure && s.figure.isUpdating && !s.active.includes("HowToPlayPanel"));
    await checkSizes(page, "the play scene");
    await tap(page, "SettingsButton");
    await waitFor(page, "the settings panel", (s) => s.active.includes("SettingsPanel"));
    assert.ok((await checkSizes(page, "settings")).includes("MusicButton"));
    await tap(page, "ResetProgressButton");
    assert.ok((await checkSizes(page, "the reset question")).includes("ResetCancelButton"));
    await tap(page, "ResetCancelButton");
    await tap(page, "SettingsCloseButton");
    await waitFor(page, "the settings panel closed", (s) => !s.active.includes("SettingsPanel"));
    await tap(page, "ShopButton");
    for (const tab of ["ShopTab0", "ShopTab1", "ShopTab2"]) {
      await tap(page, tab);
      assert.ok((await checkSizes(page, `the shop, ${tab}`)).includes(tab));
    }
    await tap(page, "ShopCloseButton");
    await waitFor(page, "the shop closed", (s) => !s.active.includes("ShopPanel"));
  });

  await t.test("a completed level vibrates through navigator.vibrate", async () => {
    await playHint(page);
    await waitFor(page, "the complete panel", (s) => s.active.includes("ContinueButton"));
    assert.ok(await page.evaluate(() => window.oneline.vibrations.includes(200)), "the game asked for no vibration");
    assert.ok(await page.evaluate(() => window.vibrated.includes(200)), "navigator.vibrate was not called");
    await checkSizes(page, "the complete panel");
    await tap(page, "ContinueButton");
    await waitFor(page, "level 2", (s) => s.levelText === "Level 2" && s.figure && s.figure.isUpdating);
  });

  await t.test("held sideways, the page asks for it upright and the game holds still", async () => {
    const upright = () => page.evaluate(() => getComputedStyle(document.getElementById("upright")).display !== "none");
    assert.strictEqual(await upright(), false);
    await page.setViewportSize({ width: phone.height, height: phone.width });
    await page.waitForFunction(() => !window.oneline.upright);
    assert.strictEqual(await upright(), true);
    const held = (await state(page)).time;
    await page.waitForTimeout(600);
    assert.strictEqual((await state(page)).time, held, "game time went on under the upright screen");
    await page.setViewportSize({ width: phone.width, height: phone.height });
    await page.waitForFunction(() => window.oneline.upright);
    assert.strictEqual(await upright(), false);
    await frames(page, 10);
    assert.ok((await state(page)).time > held, "the game did not go on upright again");
  });

  await t.test("full localStorage: what is stored is read, the game runs and says so once", async () => {
    // Fill the origin's storage to the brim, then reload.
    await page.evaluate(() => {
      const block = "x".repeat(256 * 1024);
      for (let i = 0, size = block.length; size >= 1; ) {
        try { localStorage.setItem("filler:" + i++, block.slice(0, size)); } catch (e) { size = Math.floor(size / 2); }
      }
    });
    await open(page, server.url);
    const s = await waitFor(page, "level 2 from the full storage", (s) => s.scene === 1 && s.figure && s.figure.isUpdating);
    assert.strictEqual(s.levelText, "Level 2");
    assert.ok(!s.active.includes("ConsentDialog"), "the consent form asked again");
    assert.match(await page.evaluate(() => { const n = document.getElementById("notice"); return n ? n.textContent : ""; }),
                 /progress cannot be saved until space is freed/);
    await playHint(page);
    const done = await waitFor(page, "level 2 complete", (s) => s.active.includes("ContinueButton"));
    // The rating prompt's mark was refused by the storage; this visit reads back what it wrote.
    assert.strictEqual(done.prefs.RateGame, 1, JSON.stringify(done.prefs));
    assert.strictEqual(await page.evaluate(() => localStorage.getItem("oneline:oneline:RateGame")), null);
    const notices = await page.evaluate(() => window.oneline.notices);
    assert.strictEqual(notices.length, 1, JSON.stringify(notices));
    assert.match(notices[0], /cannot be saved until space is freed/);
    assert.strictEqual(await page.evaluate(() => localStorage.getItem("oneline:oneline:OneLineLevelNumber")), "2");
    await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("filler:")).forEach((k) => localStorage.removeItem(k)));
  });
});
