// The web build in a real browser: Debian's chromium, headless, driven through puppeteer-core,
// loads build-web/site/ from a local server, starts the demo with a click and checks what a
// viewer gets: frames at the display's 70 a second of page time, the intro's pictures on the
// canvas, sound, Space skipping a scene and Escape ending on the closing text screen.
// Screenshots of the intro, the city and the text screen go to build-web/screenshots/.
//
//   node tests/web/browser_test.mjs [build-web]      exit 0 passed, 1 failed, 77 no site built
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';

const webDir = resolve(process.argv[2] || 'build-web');
const site = join(webDir, 'site');
const shots = join(webDir, 'screenshots');
if (!existsSync(join(site, 'index.html')) || !existsSync(join(webDir, 'npm/node_modules/puppeteer-core'))) {
  console.log(`no web build in ${webDir} (scripts/web.sh build makes it): skipped`);
  process.exit(77);
}
const puppeteer = createRequire(join(webDir, 'npm/'))('puppeteer-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://host').pathname.replace(/^\/$/, '/index.html');
  const file = join(site, name);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
}

const profile = mkdtempSync(join(tmpdir(), 'vantorin-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=960,720'];
if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', ignoreDefaultArgs: true, args,
  defaultViewport: { width: 960, height: 720 } });

const stats = () => page.evaluate(() => ({ ...window.vantorin, modules: Module.openmptModules || 0 }));
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
// Waits for `test` on the page's stats, polling page time; the limit only ends a broken run.
async function waitFor(test, limitMs) {
  const end = Date.now() + limitMs;
  for (;;) {
    const now = await stats();
    if (test(now) || Date.now() > end) return now;
    await pause(100);
  }
}
// Share of canvas pixels that are not black, and the number of distinct colours.
const canvasContent = () => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let lit = 0;
  const colours = new Set();
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 24) lit += 1;
    colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
  }
  return { lit: lit / (pixels.length / 4), colours: colours.size };
});

const page = await browser.newPage();
const errors = [];
page.on('pageerror', (error) => errors.push(String(error)));
mkdirSync(shots, { recursive: true });
try {
  await page.goto(url, { waitUntil: 'load' });
  const loaded = await waitFor((s) => s.ready, 30000);
  check('page loads', loaded.ready, loaded.ready ? 'program and data ready, "click to start" shown' : 'not ready after 30 s');
  await page.click('#start');

  // The banner waits 3 s, then the intro presents a frame per refresh.
  const first = await waitFor((s) => s.presents > 0, 15000);
  await pause(5000);
  const later = await stats();
  const rate = (later.presents - first.presents) / ((later.lastPresentMs - first.lastPresentMs) / 1000);
  check('frames at 70 a second', rate > 60 && rate < 72,
    `${rate.toFixed(1)} presents per second of page time at ${later.width}x${later.height}, ` +
    `mean frame cost ${(later.workMs / later.presents).toFixed(2)} ms`);

  const intro = await canvasContent();
  await page.screenshot({ path: join(shots, 'intro.png') });
  check('intro pictures on the canvas', intro.lit > 0.02 && intro.colours > 16,
    `${(intro.lit * 100).toFixed(1)}% of the pixels lit, ${intro.colours} colours`);

  const rms = Math.sqrt(later.audioSquares / Math.max(1, later.audioFrames));
  check('sound plays', later.audioFrames > 44100 && rms > 0.003,
    `${later.audioFrames} frames played, RMS ${rms.toFixed(4)}, peak ${later.audioPeak.toFixed(3)}`);

  // Space ends the intro: the next scene's module is loaded.
  await page.keyboard.press('Space');
  const skipped = await waitFor((s) => s.modules >= 2, 10000);
  check('Space skips the intro', skipped.modules >= 2, `modules loaded: ${skipped.modules}`);

  // Space again: the wormhole gives way to the city.
  await pause(3000);
  await page.keyboard.press('Space');
  await pause(9000);
  const city = await canvasContent();
  await page.screenshot({ path: join(shots, 'city.png') });
  check('city on the canvas', city.lit > 0.05, `${(city.lit * 100).toFixed(1)}% of the pixels lit, ${city.colours} colours`);

  await page.keyboard.press('Escape');
  const ended = await waitFor((s) => s.exitCode !== null, 10000);
  const screen = await page.evaluate(() => {
    const text = document.getElementById('text');
    return { shown: getComputedStyle(text).display !== 'none', lines: text.textContent.split('\n').length - 1,
             spans: text.querySelectorAll('span').length, canvas: getComputedStyle(document.getElementById('screen')).display };
  });
  await page.screenshot({ path: join(shots, 'text-screen.png') });
  check('Escape ends on the text screen', ended.exitCode === 0 && screen.shown && screen.lines === 25 && screen.canvas === 'none',
    `exit code ${ended.exitCode}, text screen ${screen.shown ? 'shown' : 'not shown'} with ${screen.lines} lines in ${screen.spans} colour runs`);
  check('no page errors', errors.length === 0, errors.length ? errors.join('; ') : 'none');
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
