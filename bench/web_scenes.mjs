// The page scene by scene in headless chromium, at each size it can show: presents per second of
// page time, refreshes that brought no new picture and presents that came after them, the
// program's mean and 99th-percentile time on a frame (waits left out), sound underruns, the time from
// opening the page to the program ready and from the start to the first picture, and what the
// site weighs. Each scene runs for DWELL seconds (default 20), then Space ends it; THROTTLE=4 runs
// the page's CPU four times slower, as on a slow machine.
//
//   node bench/web_scenes.mjs [build-web] [320x200 640x480 800x600]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { needWebBuild, openSite, pageSizes, pause, sizesFrom, slowCpu, stats, waitFor } from '../tests/web/browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
needWebBuild(webDir);
const sizes = sizesFrom(process.argv.slice(3));
const dwellMs = Number(process.env.DWELL || 20) * 1000;
const throttle = Number(process.env.THROTTLE || 1);
if (throttle > 1) console.log(`the page's CPU ${throttle} times slower`);

const site = join(webDir, 'site');
let raw = 0, zipped = 0;
for (const name of readdirSync(site)) {
  if (name.startsWith('avsync_probe')) continue;
  raw += statSync(join(site, name)).size;
  zipped += gzipSync(readFileSync(join(site, name))).length;
}
console.log(`site: ${(raw / 1e6).toFixed(2)} MB, ${(zipped / 1e6).toFixed(2)} MB gzipped`);

// Opening the page on a slow line (uncompressed, as the test server sends it): until it is ready.
const kMbits = 20, kLatencyMs = 40;
const slow = await openSite(webDir, '', [], async (page) => {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: kLatencyMs, downloadThroughput: kMbits * 1e6 / 8, uploadThroughput: kMbits * 1e6 / 8 });
});
try {
  const ready = await waitFor(slow.page, (s) => s.ready, 120000);
  console.log(`at ${kMbits} Mbit/s and ${kLatencyMs} ms: ready ${ready.readyMs.toFixed(0)} ms after opening`);
} finally {
  await slow.close();
}

for (const size of sizes) {
  const { page, close } = await openSite(webDir, `?autostart${pageSizes[size]}`, ['--autoplay-policy=no-user-gesture-required'],
    slowCpu(throttle));
  let end;
  const p99 = {};
  try {
    const pressed = new Set();
    for (const limit = Date.now() + 600000; Date.now() < limit;) {
      end = await stats(page);
      if (end.exitCode !== null) break;
      const scene = end.scenes[end.scene];
      if (scene && !pressed.has(end.scene) && end.lastPresentMs - scene.firstMs > dwellMs) {
        pressed.add(end.scene);
        await page.keyboard.press('Space');
      }
      await pause(100);
    }
    for (const name of Object.keys(end.scenes)) p99[name] = await page.evaluate((n) => vantorinWorkPercentile(n, 0.99), name);
  } finally {
    await close();
  }
  console.log(`\n${size} (${end.width}x${end.height} last): ready ${end.readyMs.toFixed(0)} ms after opening, ` +
    `first picture ${(end.firstPresentMs - end.startedMs).toFixed(0)} ms after the start (3 s of it the banner's wait), exit ${end.exitCode}`);
  console.log(`${'scene'.padEnd(20)} presents  per s  missed  late  mean ms  p99 ms  underruns`);
  const names = Object.keys(end.scenes);
  names.forEach((name, i) => {
    const s = end.scenes[name];
    const next = i + 1 < names.length ? end.scenes[names[i + 1]].underrunsBefore : end.audioUnderruns;
    const rate = s.presents > 1 ? (s.presents - 1) / ((s.lastMs - s.firstMs) / 1000) : 0;
    console.log(`${name.padEnd(20)} ${String(s.presents).padStart(8)} ${rate.toFixed(1).padStart(6)} ${String(s.missed).padStart(7)} ` +
      `${String(s.late).padStart(5)} ${(s.workMs / s.presents).toFixed(2).padStart(8)} ${p99[name].toFixed(1).padStart(7)} ` +
      `${String(next - s.underrunsBefore).padStart(10)}`);
  });
  console.log(`sound: ${end.audioUnderruns} underruns (${end.audioAudibleUnderruns} audible, ${end.audioSilentFrames} silent frames), ` +
    `longest without top-up ${end.audioLongestPauseMs.toFixed(0)} ms; mixed ${end.audioAheadMs.toFixed(0)} ms ahead at the end ` +
    `(at most ${end.audioMostAheadMs.toFixed(0)}), pictures drawn ${end.pictureDelayMs.toFixed(0)} ms after their present`);
}
