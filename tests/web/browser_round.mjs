// The browser build in a real browser: the page loads from a local server, reaches the title,
// starts by a click, plays a whole round by clicks on hand cards and popup buttons, checks the
// page's event log for a settled round, reloads, and checks that the money was kept.
// Usage: node browser_round.mjs SITE_DIR SHOT_DIR
import { createServer } from 'node:http';
import { readFile, mkdir } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [site, shots] = [path.resolve(process.argv[2] ?? 'build-web'), path.resolve(process.argv[3] ?? 'shots')];
await mkdir(shots, { recursive: true });

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer(async (req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(site, name === '/' ? 'index.html' : name);
  if (!file.startsWith(site)) { res.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' }).end(body);
  } catch { res.writeHead(404).end(); }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
const browser = await chromium.launch({ executablePath: findBrowser(), args });
const context = await browser.newContext({ viewport: { width: 540, height: 900 } });
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

const fail = async (why) => {
  console.error('FAIL:', why);
  if (errors.length) console.error('page errors:', errors.join('\n'));
  await page.screenshot({ path: path.join(shots, 'failure.png') }).catch(() => {});
  await browser.close();
  server.close();
  process.exit(1);
};

const events = async () => (await page.evaluate(() => Module.gsEvents())).split('\n').filter(Boolean).map((l) => JSON.parse(l));
const nextTouch = () => page.evaluate(() => { const t = Module.gsNextTouch(); return t && Module.gsPagePoint(t); });

let decidedAt = 0;
async function clickUntil(done, seconds, shotsOnTheWay = {}) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await done()) return true;
    for (const [name, when] of Object.entries(shotsOnTheWay)) {
      if (await when()) { await page.screenshot({ path: path.join(shots, name) }); delete shotsOnTheWay[name]; }
    }
    let at = await nextTouch();
    // The settlement board waits for a tap anywhere once the round is decided.
    if (!at && decidedAt && Date.now() - decidedAt > 3500) at = await page.evaluate(() => Module.gsPagePoint([480, 800]));
    if (at) await page.mouse.click(at[0], at[1]);
    await page.waitForTimeout(150);
  }
  return false;
}

async function reachTitle() {
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.gsStarted, null, { timeout: 60000 });
  // The title waits for its touch once the start screen has moved on.
  await page.waitForFunction(() => Module.gsNextTouch() !== null, null, { timeout: 60000 });
  return Date.now() - t0;
}

const toTitle = await reachTitle();
await page.waitForTimeout(1500); // the logo settles
await page.screenshot({ path: path.join(shots, 'title.png') });

// One round by clicks, with pictures of the table and of the result.
const hasEvent = async (name) => (await events()).some((e) => e.event === name);
let frames = 0;
// The result popup opens when the round is decided and its balloons take about two seconds;
// the round's end is logged when it closes.
const played = await clickUntil(() => hasEvent('round_end'), 240, {
  'round.png': async () => (await events()).filter((e) => e.event === 'turn_end').length >= 6,
  'result.png': async () => {
    if (!decidedAt && (await hasEvent('decided'))) decidedAt = Date.now();
    return decidedAt && Date.now() - decidedAt > 2200;
  },
});
if (!played) await fail('no round was settled within 240 s');

// Frames per second and memory, measured on the running table.
frames = await page.evaluate(() => new Promise((resolve) => {
  let n = 0; const t0 = performance.now();
  const tick = () => { n++; if (performance.now() - t0 < 3000) requestAnimationFrame(tick); else resolve(n / ((performance.now() - t0) / 1000)); };
  requestAnimationFrame(tick);
}));
const memory = await page.evaluate(() => ({ wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));

const first = (await events()).filter((e) => e.event === 'round_end').pop();
if (!(first.result >= 0)) await fail('the round end carries no result');
const settledMoney = first.user_money;

// The record reaches the browser's storage; a reload starts from it.
await page.waitForFunction(() => !Module.gsPersist.busy(), null, { timeout: 20000 });
await page.waitForTimeout(500);
const before = await page.evaluate(() => Module.gsSaveFolder());
const recordName = Object.keys(before).find((p) => p.endsWith('uZemVizoviZirov.100'));
if (!recordName) await fail('no record in the save folder: ' + Object.keys(before).join(', '));
await reachTitle();
const after = await page.evaluate(() => Module.gsSaveFolderAtStart);
for (const [file, sum] of Object.entries(before))
  if (!file.includes('.tmp') && after[file] !== sum) await fail(`${file} read back as ${after[file]}, was ${sum}`);
const resumed = await clickUntil(() => hasEvent('round_start'), 120);
if (!resumed) await fail('after the reload no round started');
const start = (await events()).find((e) => e.event === 'round_start');
if (start.user_money !== settledMoney && !(settledMoney <= 0))
  await fail(`money after the reload is ${start.user_money}, the round had left ${settledMoney}`);

// A damaged stored record is set aside under a new name, as on the desktop, and the game
// starts afresh.
await page.evaluate((name) => { FS.writeFile(name, new Uint8Array(10)); Module.gsPersist.schedule(); }, recordName);
await page.waitForTimeout(300);
await page.waitForFunction(() => !Module.gsPersist.busy(), null, { timeout: 20000 });
await reachTitle();
await page.waitForTimeout(1000);
const kept = Object.keys(await page.evaluate(() => Module.gsSaveFolder())).find((p) => p.includes('.damaged-'));
if (!kept) await fail('the damaged record was not set aside');
const fresh = await page.evaluate((name) => FS.stat(name).size, recordName).catch(() => 0);
if (fresh !== 1348) await fail(`after the damaged record the game has no whole record (${fresh} bytes)`);

// Quitting from the title leaves a page that offers to start again.
const QUIT_BUTTON = [661, 738]; // the quit confirmation's right-hand button, design coordinates
await reachTitle();
await page.waitForTimeout(1500);
await page.keyboard.press('Escape');
await page.waitForTimeout(1500);
const quitAt = await page.evaluate((xy) => Module.gsPagePoint(xy), QUIT_BUTTON);
await page.mouse.click(quitAt[0], quitAt[1]);
try {
  await page.waitForSelector('#restart:not([hidden])', { timeout: 20000 });
} catch { await fail('quitting did not show the restart screen'); }
await page.screenshot({ path: path.join(shots, 'quit.png') });

// A phone in portrait: the page fills its width, and a finger's tap starts the game.
const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const phonePage = await phone.newPage();
phonePage.on('pageerror', (e) => errors.push(e.message));
await phonePage.goto(url);
await phonePage.waitForFunction(() => window.Module && Module.gsStarted && Module.gsNextTouch() !== null, null, { timeout: 60000 });
const fitted = await phonePage.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height, Module.canvas.width]; });
if (Math.abs(fitted[0] - 390) > 1 || Math.abs(fitted[1] / fitted[0] - 1600 / 960) > 0.01)
  await fail(`the phone page is ${fitted[0]}x${fitted[1]}, not the full width at 960:1600`);
let tapped = false;
for (let i = 0; i < 100 && !tapped; i++) {
  const at = await phonePage.evaluate(() => { const t = Module.gsNextTouch(); return t && Module.gsPagePoint(t); });
  if (at) await phonePage.touchscreen.tap(at[0], at[1]);
  await phonePage.waitForTimeout(200);
  tapped = (await phonePage.evaluate(() => Module.gsEvents())).includes('"round_start"');
}
if (!tapped) await fail('taps on the phone did not start a round');
await phonePage.screenshot({ path: path.join(shots, 'phone.png'), scale: 'css' });

if (errors.length) await fail('the page reported errors');
console.log(JSON.stringify({ damaged_kept_as: kept, phone_canvas_px: fitted[2], title_ms: toTitle, fps: Math.round(frames * 10) / 10, wasm_heap: memory.wasm, js_heap: memory.js,
  money_after_round: settledMoney, money_after_reload: start.user_money }));
await browser.close();
server.close();
