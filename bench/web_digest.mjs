// The page's pictures against the native build's: the whole run at each size in virtual time on
// the page (?digest: from 12:00:00, as headless runs), hashed present by present, against
// bench_timedemo --digest of the same size run natively at the same time. Equal digests mean
// every presented picture is the same, in the same order. Exits 1 on a difference. Also prints
// the page's mean time on a frame per scene, flat out (hashing included, as natively).
//
//   node bench/web_digest.mjs [build-web] [build] [320x200 640x480 800x600]
import { execFile } from 'node:child_process';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

import { needWebBuild, openSite, pageSizes, sizesFrom, waitFor } from '../tests/web/browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
const nativeDir = resolve(process.argv[3] || 'build');
needWebBuild(webDir);
const sizes = sizesFrom(process.argv.slice(4));

async function native(size) {
  const { stdout } = await promisify(execFile)(join(nativeDir, 'bench/bench_timedemo'), [size, '--digest'],
    { maxBuffer: 1 << 20 });
  const [, frames, hash] = stdout.match(/digest of (\d+) presented pictures: ([0-9a-f]{16})/);
  return { hash, frames: Number(frames) };
}

async function browser(size) {
  const { page, close } = await openSite(webDir, `?autostart&digest${pageSizes[size]}`, ['--autoplay-policy=no-user-gesture-required']);
  try {
    const end = await waitFor(page, (s) => s.exitCode !== null, 1200000);
    const costs = Object.entries(end.scenes).map(([name, s]) => `${name} ${(s.workMs / s.presents).toFixed(3)}`);
    console.log(`${size} page, ms a frame: ${costs.join(', ')}; whole run ${(end.workMs / end.presents).toFixed(3)}`);
    return end.digest || { hash: 'none', frames: 0 };
  } finally {
    await close();
  }
}

let same = true;
await Promise.all(sizes.map(async (size) => {
  const [a, b] = await Promise.all([native(size), browser(size)]);
  const equal = a.hash === b.hash && a.frames === b.frames;
  same &&= equal;
  console.log(`${size}: native ${a.hash} over ${a.frames} presents, page ${b.hash} over ${b.frames}: ${equal ? 'same' : 'DIFFERENT'}`);
}));
process.exit(same ? 0 : 1);
