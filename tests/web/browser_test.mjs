// The web build in a real browser: loads build-web/site/ in headless chromium, starts the demo
// with a click and checks what a viewer gets: frames at the display's 70 a second of page time,
// the intro's pictures on the canvas, sound without gaps across scene loads, Space skipping
// scenes and Escape ending on the closing text screen. Screenshots of the intro, the city, the
// park and the text screen go to build-web/screenshots/.
//
//   node tests/web/browser_test.mjs [build-web]      exit 0 passed, 1 failed, 77 no site built
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { canvasContent, openSite, pause, stats, waitFor, webBuildPresent } from './browser.mjs';

const webDir = resolve(process.argv[2] || 'build-web');
if (!webBuildPresent(webDir)) {
  console.log(`no web build in ${webDir} (scripts/web.sh build makes it): skipped`);
  process.exit(77);
}
const shots = join(webDir, 'screenshots');
mkdirSync(shots, { recursive: true });

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
}

const { page, close } = await openSite(webDir);
try {
  const loaded = await waitFor(page, (s) => s.ready, 30000);
  check('page loads', loaded.ready, loaded.ready ? 'program and data ready, "click to start" shown' : 'not ready after 30 s');
  await page.click('#start');

  // The banner waits 3 s, then the intro presents a frame per refresh.
  const first = await waitFor(page, (s) => s.presents > 0, 15000);
  await pause(5000);
  const later = await stats(page);
  const rate = (later.presents - first.presents) / ((later.lastPresentMs - first.lastPresentMs) / 1000);
  check('frames at 70 a second', rate > 60 && rate < 72,
    `${rate.toFixed(1)} presents per second of page time at ${later.width}x${later.height}, ` +
    `mean frame cost ${(later.workMs / later.presents).toFixed(2)} ms`);

  const intro = await canvasContent(page);
  await page.screenshot({ path: join(shots, 'intro.png') });
  check('intro pictures on the canvas', intro.lit > 0.02 && intro.colours > 16,
    `${(intro.lit * 100).toFixed(1)}% of the pixels lit, ${intro.colours} colours`);

  // The button and a double-click take the page to fullscreen and back.
  const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
  await page.click('#fullscreen');
  await pause(300);
  const entered = await fullscreen();
  await page.mouse.click(480, 360, { clickCount: 2 });
  await pause(300);
  const left = !(await fullscreen());
  check('fullscreen', entered && left, `button: ${entered ? 'fullscreen' : 'stayed windowed'}, ` +
    `double-click: ${left ? 'windowed again' : 'still fullscreen'}`);

  const rms = Math.sqrt(later.audioSquares / Math.max(1, later.audioFrames));
  check('sound plays', later.audioFrames > 44100 && rms > 0.003,
    `${later.audioFrames} frames played, RMS ${rms.toFixed(4)}, peak ${later.audioPeak.toFixed(3)}`);

  // Space ends the intro: the next scene's module is loaded.
  await page.keyboard.press('Space');
  const skipped = await waitFor(page, (s) => s.modules >= 2, 10000);
  check('Space skips the intro', skipped.modules >= 2, `modules loaded: ${skipped.modules}`);

  // Space again: the wormhole gives way to the city.
  await pause(3000);
  await page.keyboard.press('Space');
  await pause(9000);
  const city = await canvasContent(page);
  await page.screenshot({ path: join(shots, 'city.png') });
  check('city on the canvas', city.lit > 0.05, `${(city.lit * 100).toFixed(1)}% of the pixels lit, ${city.colours} colours`);

  // Space again: the park, one more scene load; then Space back to the city's second flight.
  await page.keyboard.press('Space');
  await pause(3000);
  const park = await canvasContent(page);
  await page.screenshot({ path: join(shots, 'park.png') });
  check('park on the canvas', park.lit > 0.05, `${(park.lit * 100).toFixed(1)}% of the pixels lit, ${park.colours} colours`);
  await page.keyboard.press('Space');
  await pause(2000);

  // Loads of a module and of scenes (wormhole, city, park) came on the way: the page's sound
  // queue must not have run dry while sound played. A gap before the first module is silence.
  const sound = await stats(page);
  check('no gap in the sound at scene loads', sound.audioAudibleUnderruns === 0,
    `${sound.audioAudibleUnderruns} gaps in sound, ${sound.audioUnderruns} in all (${sound.audioSilentFrames} silent frames, ` +
    `page times ${JSON.stringify(sound.audioUnderrunsAtMs)} ms); longest the page went without topping up ` +
    `${sound.audioLongestPauseMs.toFixed(0)} ms; mixed ${(sound.audioAheadFrames / 44.1).toFixed(0)} ms ahead of the audio clock, ` +
    `output latency ${sound.audioLatencyMs.toFixed(0)} ms; sound heard ${(sound.audioLagSumMs / Math.max(1, sound.audioLagCount)).toFixed(0)} ms ` +
    `after it was mixed (at most ${sound.audioLagMaxMs.toFixed(0)}), pictures drawn ${sound.pictureDelayMs.toFixed(0)} ms after their present`);

  await page.keyboard.press('Escape');
  const ended = await waitFor(page, (s) => s.exitCode !== null, 10000);
  const screen = await page.evaluate(() => {
    const text = document.getElementById('text');
    return { shown: getComputedStyle(text).display !== 'none', lines: text.textContent.split('\n').length - 1,
             spans: text.querySelectorAll('span').length, canvas: getComputedStyle(document.getElementById('screen')).display };
  });
  await page.screenshot({ path: join(shots, 'text-screen.png') });
  check('Escape ends on the text screen', ended.exitCode === 0 && screen.shown && screen.lines === 25 && screen.canvas === 'none',
    `exit code ${ended.exitCode}, text screen ${screen.shown ? 'shown' : 'not shown'} with ${screen.lines} lines in ${screen.spans} colour runs`);
  check('no page errors', page.errors.length === 0, page.errors.length ? page.errors.join('; ') : 'none');
} finally {
  await close();
}

// A kiosk: ?autostart runs without a click where the browser allows sound without a gesture.
const kiosk = await openSite(webDir, '?autostart', ['--autoplay-policy=no-user-gesture-required']);
try {
  const running = await waitFor(kiosk.page, (s) => s.presents > 0 && s.audioFrames > 0, 20000);
  check('?autostart starts without a click', running.started && running.presents > 0 && running.audioFrames > 0,
    `${running.presents} frames presented, ${running.audioFrames} sound frames played`);
} finally {
  await kiosk.close();
}
const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
