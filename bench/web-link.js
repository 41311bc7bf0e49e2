// A cold first visit over a phone's link: the built page is served through a local proxy on
// 127.0.0.1 that sends every response gzipped (as a web host would), adds 80 ms before each
// response and paces all bytes through one 9 Mbit/s link. Reports, as medians of fresh visits in
// Chromium at 360x800: the time to the first frame, the time to playable (the play scene on the
// screen, less the splash's own wait), and beside them a bare page with one canvas frame through
// the same link. The goal: playable within 2 s.
//
// usage: node bench/web-link.js [--runs N]   (after scripts/web --build and scripts/setup-web --tests)
const http = require("node:http");
const zlib = require("node:zlib");
const path = require("node:path");
const support = require(path.join(__dirname, "..", "tests", "web", "support"));

const RATE = 9e6 / 8;  // bytes per second
const DELAY_MS = 80;
const CHUNK = 16 * 1024;
const GOAL_MS = 2000;
const SPLASH_WAIT_MS = 6000;  // the splash's own wait before it loads the play scene (OneLineSplash.loadTime)

const BARE = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
requestAnimationFrame(() => { const c = document.getElementById("c"); const g = c.getContext("2d");
  g.fillStyle = "#564fec"; g.fillRect(0, 0, c.width, c.height); window.bareFrameMs = performance.now(); });
</script></body></html>`;

// The shaped link: one queue of bytes at RATE; each response waits DELAY_MS before its first byte.
function shapedProxy(upstream) {
  let linkFreeAt = 0;
  const sent = [];
  const server = http.createServer((req, res) => {
    const started = Date.now();
    const reply = (status, headers, body) => {
      const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "") && body.length > 0;
      const payload = gzip ? zlib.gzipSync(body, { level: 9 }) : body;
      const head = { ...headers, "Content-Length": payload.length };
      if (gzip) head["Content-Encoding"] = "gzip";
      sent.push({ url: req.url, bytes: payload.length });
      setTimeout(() => {
        res.writeHead(status, head);
        let at = 0;
        const next = () => {
          if (at >= payload.length) { res.end(); return; }
          const piece = payload.subarray(at, at + CHUNK);
          at += piece.length;
          const now = Date.now();
          linkFreeAt = Math.max(now, linkFreeAt) + (piece.length / RATE) * 1000;
          setTimeout(() => { res.write(piece); next(); }, linkFreeAt - now);
        };
        next();
      }, Math.max(0, started + DELAY_MS - Date.now()));
    };
    if (req.url === "/bare.html") return reply(200, { "Content-Type": "text/html", "Cache-Control": "no-cache" }, Buffer.from(BARE));
    http.get(upstream + req.url.replace(/^\//, ""), (up) => {
      const parts = [];
      up.on("data", (d) => parts.push(d));
      up.on("end", () => {
        const headers = {};
        for (const k of ["content-type", "cache-control"]) if (up.headers[k]) headers[k] = up.headers[k];
        reply(up.statusCode, headers, Buffer.concat(parts));
      });
    }).on("error", () => { res.writeHead(502); res.end(); });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, sent,
    close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
  })));
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// One cold visit in a fresh context: the first frame, and the play scene seen on the screen with the
// game time the splash waited.
async function visit(browser, url) {
  const context = await support.phoneContext(browser, support.PHONES[1]);
  const page = await context.newPage();
  await page.addInitScript(() => {
    const watch = () => {
      const o = window.oneline;
      if (o && o.ready && !window.playSeen) {
        const s = o.state();
        if (s.scene === 1) window.playSeen = { ms: performance.now() };
      }
      if (!window.playSeen) requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.playSeen || (window.oneline && window.oneline.error), null, { timeout: 60000, polling: 100 });
  const r = await page.evaluate(() => ({ first: window.oneline.firstFrameMs, play: window.playSeen, error: window.oneline.error }));
  await context.close();
  if (r.error) throw new Error("the page failed: " + r.error);
  // What is left of the time to the play scene once the splash's wait is taken off is the load.
  return { first: r.first, playable: r.play.ms - SPLASH_WAIT_MS };
}

async function bare(browser, url) {
  const context = await support.phoneContext(browser, support.PHONES[1]);
  const page = await context.newPage();
  await page.goto(url + "bare.html");
  await page.waitForFunction(() => window.bareFrameMs, null, { timeout: 30000 });
  const ms = await page.evaluate(() => window.bareFrameMs);
  await context.close();
  return ms;
}

(async () => {
  const i = process.argv.indexOf("--runs");
  const runs = i > 0 ? Math.max(1, parseInt(process.argv[i + 1], 10) || 5) : 5;
  const site = await support.serve();
  const proxy = await shapedProxy(site.url);
  const browser = await support.launch();
  try {
    const bares = [], firsts = [], playables = [];
    for (let k = 0; k < runs; k++) {
      bares.push(await bare(browser, proxy.url));
      const v = await visit(browser, proxy.url);
      firsts.push(v.first);
      playables.push(v.playable);
    }
    const onVisit = new Map();
    for (const s of proxy.sent) if (s.url !== "/bare.html") onVisit.set(s.url, s.bytes);
    const bytes = [...onVisit.values()].reduce((a, b) => a + b, 0);
    const f = (xs) => `${median(xs).toFixed(0)} ms  [${xs.map((x) => x.toFixed(0)).join(", ")}]`;
    console.log(`link: ${RATE * 8 / 1e6} Mbit/s, +${DELAY_MS} ms per request, gzip; Chromium ${support.PHONES[1].name}; median of ${runs} cold visits`);
    console.log(`bytes of one visit over the link: ${(bytes / 1024).toFixed(0)} KiB in ${onVisit.size} files`);
    console.log(`bare page to its first frame:      ${f(bares)}`);
    console.log(`the game to its first frame:       ${f(firsts)}`);
    console.log(`the game to playable (less the splash's wait): ${f(playables)}  goal <= ${GOAL_MS} ms: ${median(playables) <= GOAL_MS ? "met" : "not met"}`);
  } finally {
    await browser.close();
    await proxy.close();
    await site.close();
  }
})().catch((e) => { console.error("web-link: " + e.message); process.exit(1); });
