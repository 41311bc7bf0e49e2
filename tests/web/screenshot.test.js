// The web page and the headless runner draw the same scene alike: level 1 at 390x844 (device pixel
// ratio 1) after the how-to-play panel closes, compared pixel by pixel with the headless
// screenshot of the same moment. Needs ONELINE_BIN (the desktop game). With ONELINE_WEB_SHOTS=DIR
// the web pictures are also written there (docs/ keeps them).
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { serve, launch, phoneContext, open, tap, toFirstLevel, playHint, waitFor, settled, gameTimePassed } = require("./support");

const W = 390, H = 844;
const TOLERANCE = 24;  // per channel: anti-aliasing of text edges differs between the font rasterizers

function headlessShot(dir) {
  // Long enough after the panel closes for the mediation banner to show in both (its network starts 1 s in).
  const script = [{ wait: 0.2 }, { press: "HowToPlayCloseButton" }, { wait: 3 }, { screenshot: "level1.png" }];
  fs.writeFileSync(path.join(dir, "script.json"), JSON.stringify(script));
  execFileSync(process.env.ONELINE_BIN, ["--headless", "--scene", "1", "--quiet", "--consent", "accept", "--script", path.join(dir, "script.json"),
    "--data-dir", path.join(dir, "data"), "--screenshot-size", `${W}x${H}`, "--screenshot-dir", dir]);
  return fs.readFileSync(path.join(dir, "level1.png"));
}

// The share of pixels whose colour differs by more than TOLERANCE in any channel.
async function differingShare(page, png) {
  return page.evaluate(async ({ b64, tolerance }) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width, c.height = img.height;
    const ctx = c.getContext("2d");
    ctx.drawImage(img, 0, 0);
    const a = ctx.getImageData(0, 0, c.width, c.height).data;
    const game = document.getElementById("canvas");
    if (game.width !== c.width || game.height !== c.height) return { error: `sizes ${game.width}x${game.height} and ${c.width}x${c.height}` };
    const b = game.getContext("2d").getImageData(0, 0, game.width, game.height).data;
    let differ = 0;
    for (let i = 0; i < a.length; i += 4)
      if (Math.abs(a[i] - b[i]) > tolerance || Math.abs(a[i + 1] - b[i + 1]) > tolerance || Math.abs(a[i + 2] - b[i + 2]) > tolerance) differ++;
    return { share: differ / (a.length / 4) };
  }, { b64: png.toString("base64"), tolerance: TOLERANCE });
}

test("the web page draws level 1 as the headless runner does", { skip: !process.env.ONELINE_BIN && "ONELINE_BIN is not set" }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "oneline-web-shot-"));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const png = headlessShot(dir);

  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const context = await phoneContext(browser, { width: W, height: H, dpr: 1 });
  const page = await context.newPage();
  await open(page, server.url);
  // The headless picture is taken 3 s of game time after the panel closes.
  const ready = await toFirstLevel(page);
  await gameTimePassed(page, ready, 3);
  const result = await differingShare(page, png);
  assert.ok(!result.error, result.error);
  t.diagnostic(`${(result.share * 100).toFixed(2)}% of the pixels differ`);
  assert.ok(result.share < 0.02, `${(result.share * 100).toFixed(2)}% of the pixels differ`);

  const shots = process.env.ONELINE_WEB_SHOTS;
  if (shots) {
    await page.screenshot({ path: path.join(shots, "web-level1.png") });
    await tap(page, "SettingsButton");
    await waitFor(page, "the settings panel", (s) => s.active.includes("SettingsPanel"));
    await settled(page, "MusicButton");
    await page.screenshot({ path: path.join(shots, "web-settings.png") });
    await tap(page, "SettingsCloseButton");
    await waitFor(page, "the settings closed", (s) => !s.active.includes("SettingsPanel"));
    await playHint(page);
    await waitFor(page, "the complete panel", (s) => s.active.includes("ContinueButton"));
    await settled(page, "ContinueButton");
    await page.screenshot({ path: path.join(shots, "web-complete.png") });
  }
});
