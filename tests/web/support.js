// Shared pieces of the browser tests: a static server for the built page on 127.0.0.1, Debian's
// Chromium through playwright-core with phone-sized touch emulation, and touch strokes sent through
// the browser's own input pipeline (the page sees real touch events).
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { chromium } = require("playwright-core");

const SITE = process.env.ONELINE_WEB_SITE || path.join(__dirname, "..", "..", "build", "web", "site");

// The phones the tests run on: CSS viewport and device pixel ratio.
const PHONES = [
  { name: "390x844@3", width: 390, height: 844, dpr: 3 },
  { name: "360x800@2", width: 360, height: 800, dpr: 2 },
];

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json",
};

// Serves SITE on a free port; resolves to { url, close, requests }.
function serve() {
  if (!fs.existsSync(path.join(SITE, "oneline.wasm")))
    throw new Error(`${SITE} has no built page: run scripts/web --build first`);
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.normalize(path.join(SITE, decodeURIComponent(url.pathname)));
    if (!file.startsWith(SITE)) { res.writeHead(403); res.end(); return; }
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    requests.push(url.pathname);
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end("not found"); return; }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    let closed = null;
    const close = () => {
      if (!closed) {
        closed = new Promise((r) => server.close(r));
        server.closeAllConnections();
      }
      return closed;
    };
    resolve({ url: `http://127.0.0.1:${port}/`, requests, close });
  }));
}

function chromiumPath() {
  if (process.env.ONELINE_CHROMIUM) return process.env.ONELINE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try { return execFileSync("which", [name], { encoding: "utf8" }).trim(); } catch (e) {}
  }
  throw new Error("no chromium on PATH: run scripts/setup-web --tests");
}

async function launch() {
  const args = [];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

async function phoneContext(browser, phone) {
  return browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.dpr,
    hasTouch: true, isMobile: true, serviceWorkers: "allow",
  });
}

// Opens the page and waits for its first frame; fails with the page's own error when it has one.
async function open(page, url) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.oneline && (window.oneline.ready || window.oneline.error), null, { timeout: 30000 });
  const error = await page.evaluate(() => window.oneline.error);
  if (error || errors.length) throw new Error(`the page failed: ${error || errors.join("; ")}`);
}

// Resolves once the game has run at least `n` more frames.
async function frames(page, n = 1) {
  await page.evaluate((n) => new Promise((resolve) => {
    const until = window.oneline.frames + n;
    const tick = () => (window.oneline.frames >= until ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

const state = (page) => page.evaluate(() => window.oneline.state());

async function waitFor(page, what, predicate, timeoutMs = 15000) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (predicate(last)) return last;
    await frames(page, 5);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify({ scene: last.scene, levelText: last.levelText, active: last.active, figure: last.figure })}`);
}

// One finger: down at the first point, moved along the polyline in steps of at most `step` CSS
// pixels, one move per game frame, lifted at the end.
async function stroke(page, points, step = 6) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1, radiusX: 1, radiusY: 1, force: 1 }] : [],
  });
  await touch("touchStart", points[0]);
  await frames(page, 2);
  for (let i = 1; i < points.length; i++) {
    const [ax, ay] = points[i - 1], [bx, by] = points[i];
    const n = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / step));
    for (let k = 1; k <= n; k++) {
      await touch("touchMove", [ax + (bx - ax) * k / n, ay + (by - ay) * k / n]);
      await frames(page, 1);
    }
  }
  await touch("touchEnd", null);
  await frames(page, 2);
  await cdp.detach();
}

// Resolves to the named UI object's centre once its place and size have held for `still` game
// frames: a panel's entrance has landed, so a tap lands where the object stays.
async function settled(page, name, still = 4, timeoutMs = 15000) {
  const until = Date.now() + timeoutMs;
  let last = null, same = 0;
  while (Date.now() < until) {
    const at = await page.evaluate((n) => window.oneline.objectCentre(n), name);
    if (at && last && at.every((v, i) => v === last[i])) {
      if (++same >= still) return at;
    } else {
      same = 0;
    }
    last = at;
    await frames(page, 1);
  }
  throw new Error(last ? `${name} keeps moving: last at ${JSON.stringify(last)}` : `no active object named ${name}`);
}

// Resolves once `seconds` of game time have passed since the state `since`.
function gameTimePassed(page, since, seconds, what) {
  return waitFor(page, what || `${seconds} s of game time`, (s) => s.time >= since.time + seconds, 15000 + seconds * 1000);
}

// A tap on the centre of a named UI object, as a finger would, once the object holds still.
async function tapNow(page, name) {
  const at = await settled(page, name);
  await page.touchscreen.tap(at[0], at[1]);
  await frames(page, 3);
}

// A full-screen ad as the state lists what the ad stage shows ("kind:network").
const fullScreenAd = (s) => s.ads.onScreen.some((a) => /^(interstitial|rewarded|appOpen):/.test(a));

// What covers the game before a player can reach it: the consent form of a first start is answered
// with Accept all, a full-screen ad (the app-open one of a reload or a return, an interstitial) is
// closed once its close button unlocks.
async function clearOverlays(page) {
  for (let round = 0; round < 10; round++) {
    const s = await state(page);
    if (s.active.includes("ConsentDialog")) {
      await tapNow(page, "ConsentAcceptAllButton");
      await waitFor(page, "the consent form closed", (s) => !s.active.includes("ConsentDialog"));
    } else if (fullScreenAd(s)) {
      await gameTimePassed(page, s, 2.5, "the ad's close button unlocked");  // locked for 2 s
      await tapNow(page, "AdCloseButton");
      await waitFor(page, "the ad closed", (s) => !fullScreenAd(s), 5000);
    } else {
      return;
    }
  }
  throw new Error("overlays keep covering the game");
}

const covered = (s) => s.active.includes("ConsentDialog") || fullScreenAd(s);

// A tap on a control of the game, never on an overlay that came up meanwhile: the consent form of a
// first start comes up a moment after the play scene, so it is looked for again once the control
// holds still, right before the finger goes down.
async function tap(page, name) {
  for (let round = 0; round < 5; round++) {
    await clearOverlays(page);
    const at = await settled(page, name);
    if (covered(await state(page))) continue;
    await page.touchscreen.tap(at[0], at[1]);
    await frames(page, 3);
    return;
  }
  throw new Error(`overlays keep coming up over ${name}`);
}

// The shipped first run: the splash, then level 1 with the consent form and the how-to-play panel,
// which are answered and closed.
async function toFirstLevel(page) {
  await waitFor(page, "the play scene", (s) => s.scene === 1 && (s.active.includes("HowToPlayCloseButton") || s.active.includes("ConsentDialog")));
  await clearOverlays(page);
  await waitFor(page, "the how-to-play panel", (s) => s.active.includes("HowToPlayCloseButton"));
  await tap(page, "HowToPlayCloseButton");
  return waitFor(page, "level 1 ready", (s) => s.figure && s.figure.isUpdating && !s.active.includes("HowToPlayPanel"));
}

async function playHint(page) {
  await clearOverlays(page);
  // The route in page pixels follows the camera: taken once it holds for a few frames.
  let route = null;
  for (let same = 0, tries = 0; same < 4; tries++) {
    if (tries > 600) throw new Error("the hint route keeps moving");
    const now = await page.evaluate(() => window.oneline.hintRoute());
    same = route && JSON.stringify(now) === JSON.stringify(route) ? same + 1 : 0;
    route = now;
    await frames(page, 1);
  }
  if (route.length < 2) throw new Error("the level has no hint route");
  await stroke(page, route);
}

module.exports = {
  SITE, PHONES, serve, launch, phoneContext, open, frames, state, waitFor, settled, gameTimePassed, stroke, tap, clearOverlays,
  toFirstLevel, playHint,
};
