// The page in headless chromium for the browser test and the web frame-cost bench: a local
// server for build-web/site/, Debian's chromium through puppeteer-core (never a downloaded
// browser), and readers of the page's state.
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';

export const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// True when `webDir` holds a built site and the npm packages.
export function webBuildPresent(webDir) {
  return existsSync(join(webDir, 'site/index.html')) && existsSync(join(webDir, 'npm/node_modules/puppeteer-core'));
}

// For the benches: `webDir` as webBuildPresent wants it, or a line saying how to build it and exit.
export function needWebBuild(webDir) {
  if (webBuildPresent(webDir)) return;
  console.error(`no web build in ${webDir}: run scripts/web.sh build`);
  process.exit(1);
}

// The sizes the page shows, each with the URL parameters that give it.
export const pageSizes = { '320x200': '', '640x480': '&vesa', '800x600': '&vesa&card=svga800' };

// The sizes named in `args`, all of them when none; exits with the list on a name not among them.
export function sizesFrom(args) {
  const sizes = args.length ? args : Object.keys(pageSizes);
  if (sizes.every((size) => size in pageSizes)) return sizes;
  console.error(`sizes: ${Object.keys(pageSizes).join(' ')}`);
  process.exit(2);
}

// A `prepare` for openSite: the page's CPU `rate` times slower (1: as it is), as on a slow machine.
export const slowCpu = (rate) => rate > 1 ? async (page) => {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
} : null;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves the site on 127.0.0.1 and opens it (with `query`) in a fresh headless chromium with
// `extraArgs`, after `prepare(page)` when given. Returns the page and a close function that ends
// both.
export async function openSite(webDir, query = '', extraArgs = [], prepare = null) {
  const site = join(webDir, 'site');
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://host').pathname.replace(/^\/$/, '/index.html');
    const file = join(site, name);
    if (!file.startsWith(site + '/') || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));

  const puppeteer = createRequire(join(webDir, 'npm/'))('puppeteer-core');
  const profile = mkdtempSync(join(tmpdir(), 'vantorin-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=960,720', ...extraArgs];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', ignoreDefaultArgs: true, args,
    defaultViewport: { width: 960, height: 720 } });
  const close = async () => {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  try {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(String(error)));
    if (prepare) await prepare(page);
    await page.goto(`http://127.0.0.1:${server.address().port}/${query}`, { waitUntil: 'load' });
    return { page, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// The page's counters (web/page.js) and the modules the kit has loaded.
export const stats = (page) => page.evaluate(() => ({ ...window.vantorin, modules: Module.openmptModules || 0 }));

// Polls the stats until `test` holds; the limit only ends a broken run.
export async function waitFor(page, test, limitMs) {
  const end = Date.now() + limitMs;
  for (;;) {
    const now = await stats(page);
    if (test(now) || Date.now() > end) return now;
    await pause(100);
  }
}

// Share of canvas pixels that are not black, and the number of distinct colours.
export const canvasContent = (page) => page.evaluate(() => {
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
