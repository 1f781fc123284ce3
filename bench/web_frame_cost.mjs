// Mean frame cost of the wormhole scene at 640x480 in headless chromium against the native build,
// in one run: the native figure is bench_wormhole's (the whole scene on the headless machine,
// load included); the page's is the program's own time (waits left out) over as many presents
// from the scene's start, which at 70 presents a second are the same frames.
//
//   node bench/web_frame_cost.mjs [build-web] [build]
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';

import { needWebBuild, openSite, pause, stats, waitFor } from '../tests/web/browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
const nativeDir = resolve(process.argv[3] || 'build');
needWebBuild(webDir);

const report = JSON.parse(execFileSync(join(nativeDir, 'bench/bench_wormhole'),
  ['--benchmark_filter=mode:1', '--benchmark_format=json'], { encoding: 'utf8' }));
const native = report.benchmarks[0];
console.log(`native: ${native.frames} frames at ${native.width}x${native.height}, ${(native.frame_us / 1000).toFixed(3)} ms a frame`);

const { page, close } = await openSite(webDir, '?vesa');
try {
  await waitFor(page, (s) => s.ready, 30000);
  await page.click('#start');
  await waitFor(page, (s) => s.presents > 0, 15000);
  await pause(1000);
  await page.keyboard.press('Space');
  const start = await waitFor(page, (s) => s.modules >= 2, 10000);
  const end = await waitFor(page, (s) => s.presents >= start.presents + native.frames, 120000);
  const presents = end.presents - start.presents;
  const seconds = (end.lastPresentMs - start.lastPresentMs) / 1000;
  const frameMs = (end.workMs - start.workMs) / presents;
  console.log(`browser: ${presents} frames at ${end.width}x${end.height} in ${seconds.toFixed(1)} s ` +
    `(${(presents / seconds).toFixed(1)} a second), ${frameMs.toFixed(3)} ms a frame`);
  console.log(`browser / native: ${(frameMs / (native.frame_us / 1000)).toFixed(2)}`);
} finally {
  await close();
}
