// The sync probe (tools/avsync) on the page in headless chromium: when each flash was drawn on
// the canvas, and when its click was mixed and comes out of the speakers by the audio context's
// output timestamp; prints the offsets and the sound queue's underruns. Repeat it for a spread.
// THROTTLE=4 runs the page's CPU four times slower, as on a slow machine.
//
//   node bench/web_avsync.mjs [build-web]
import { resolve } from 'node:path';

import { needWebBuild, openSite, slowCpu, stats, waitFor } from '../tests/web/browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
needWebBuild(webDir);

// Each flash with the first event less than 0.4 s either side of it (flashes are 0.8 s apart).
function offsets(shown, events) {
  const d = [];
  for (const flash of shown) {
    const event = events.find((t) => t !== null && t > flash - 400);
    if (event !== undefined && event < flash + 400) d.push(event - flash);
  }
  if (!d.length) return 'no pairs';
  const mean = d.reduce((a, b) => a + b, 0) / d.length;
  return `mean ${mean.toFixed(1)} ms, min ${Math.min(...d).toFixed(1)}, max ${Math.max(...d).toFixed(1)} (${d.length} clicks)`;
}

const { page, close } = await openSite(webDir, '?program=avsync_probe&probe&autostart',
  ['--autoplay-policy=no-user-gesture-required'], slowCpu(Number(process.env.THROTTLE || 1)));
try {
  const end = await waitFor(page, (s) => s.exitCode !== null, 60000);
  const { shown, mixed, heard } = end.probe;
  console.log(`exit code ${end.exitCode}; flashes ${shown.length}, clicks ${mixed.length}`);
  console.log(`mixed after shown   ${offsets(shown, mixed)}`);
  console.log(`heard after shown   ${offsets(shown, heard)}`);
  console.log(`heard after mixed   ${offsets(mixed, heard)}`);
  console.log(`underruns ${end.audioUnderruns} (audible ${end.audioAudibleUnderruns}, ${end.audioSilentFrames} silent frames); ` +
    `output latency ${end.audioLatencyMs.toFixed(0)} ms; mixed ${end.audioAheadMs.toFixed(0)} ms ahead at the end (at most ` +
    `${end.audioMostAheadMs.toFixed(0)})`);
} finally {
  await close();
}
