// A phone's first visit: the whole site is at most 1 MiB gzipped, every file the page and its
// service worker need is fetched once even with the browser's HTTP cache off, and once the worker
// says the copy is kept, a reload with the network cut plays.
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { SITE, PHONES, serve, launch, phoneContext, open, waitFor } = require("./support");

const LIMIT = 1024 * 1024;

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

test("the site is at most 1 MiB gzipped", () => {
  const sizes = files(SITE).map((f) => [path.relative(SITE, f), zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length]);
  const total = sizes.reduce((n, [, s]) => n + s, 0);
  assert.ok(total <= LIMIT, `the site is ${total} bytes gzipped: ${JSON.stringify(sizes)}`);
});

test("a first visit fetches each file once, with the HTTP cache off", async (t) => {
  const server = await serve();
  const browser = await launch();
  const context = await phoneContext(browser, PHONES[1]);
  const page = await context.newPage();
  t.after(async () => { await browser.close(); await server.close(); });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });

  await open(page, server.url);
  await page.waitForFunction(() => window.oneline.offline === true, null, { timeout: 30000 });
  await waitFor(page, "the play scene", (s) => s.scene === 1);
  const counts = {};
  for (const r of server.requests) counts[r] = (counts[r] || 0) + 1;
  for (const f of ["/", "/oneline.js", "/oneline.wasm", "/oneline.data", "/sw.js"])
    assert.strictEqual(counts[f], 1, `${f} fetched ${counts[f] || 0} times: ${JSON.stringify(counts)}`);
  for (const [f, n] of Object.entries(counts)) assert.strictEqual(n, 1, `${f} fetched ${n} times`);
  const before = server.requests.length;

  await context.setOffline(true);
  try {
    await open(page, server.url);
    await waitFor(page, "the play scene offline", (s) => s.scene === 1);
  } finally {
    await context.setOffline(false);
  }
  // The browser's own check for a newer worker goes around the page's offline switch; nothing else may.
  const seen = server.requests.slice(before).filter((r) => r !== "/sw.js");
  assert.deepStrictEqual(seen, [], `offline, the server saw ${seen}`);
});
