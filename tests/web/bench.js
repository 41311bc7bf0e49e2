// Web figures for the README: page load to first frame (median of 5 fresh loads), the module's and
// the data's size raw and gzipped, and the frame time in the browser on the play scene (median and
// 95th percentile of the game's own work per frame: stepping, drawing, putting the image on the
// canvas). Usage: node tests/web/bench.js  (after scripts/web --build and scripts/setup-web --tests)
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { SITE, PHONES, serve, launch, phoneContext, open, frames, toFirstLevel } = require("./support");

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

(async () => {
  for (const f of ["oneline.wasm", "oneline.data", "oneline.js"]) {
    const raw = fs.readFileSync(path.join(SITE, f));
    console.log(`size ${f}: ${kb(raw.length)} raw, ${kb(zlib.gzipSync(raw, { level: 9 }).length)} gzip`);
  }
  const server = await serve();
  const browser = await launch();
  const phone = PHONES[0];
  const loads = [];
  for (let i = 0; i < 5; i++) {
    const context = await phoneContext(browser, phone);
    const page = await context.newPage();
    await open(page, server.url);
    // From the start of navigation to the first frame on the canvas.
    loads.push(await page.evaluate(() => window.oneline.firstFrameMs));
    await context.close();
  }
  console.log(`page load to first frame (${phone.name}, median of 5): ${median(loads).toFixed(0)} ms  [${loads.map((x) => x.toFixed(0)).join(", ")}]`);

  const context = await phoneContext(browser, phone);
  const page = await context.newPage();
  await open(page, server.url);
  await toFirstLevel(page);
  await page.evaluate(() => { window.oneline.frameTimes.length = 0; });
  await frames(page, 300);
  const times = await page.evaluate(() => window.oneline.frameTimes.slice());
  console.log(`frame time on the play scene (${phone.name}, ${phone.width * phone.dpr}x${phone.height * phone.dpr} px, ${times.length} frames): median ${median(times).toFixed(2)} ms, p95 ${pct(times, 0.95).toFixed(2)} ms`);
  await browser.close();
  await server.close();
})();
