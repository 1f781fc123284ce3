// The web build in a real browser: loads build-web/site/ in headless chromium, starts the demo
// with a click and checks what a viewer gets: frames at the display's 70 a second of page time,
// the intro's pictures on the canvas, sound without gaps across scene loads, Space skipping
// scenes and Escape ending on the closing text screen; a hidden tab, a resized window, a browser
// that holds sound until a gesture, the 800x600 card picked from the URL, a site with parts
// missing or broken and a browser without sound, and the sound on a slow CPU. Screenshots of the intro, the city, the park and the text screen go to
// build-web/screenshots/.
//
//   node tests/web/browser_test.mjs [build-web]      exit 0 passed, 1 failed, 77 no site built
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { canvasContent, openSite, pause, slowCpu, stats, waitFor, webBuildPresent } from './browser.mjs';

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
  // The tab that later hides the demo's, opened now: a new tab's start-up is not the page's cost.
  const other = await page.browser().newPage();
  await page.bringToFront();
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

  // A window of another shape: the canvas is the largest 4:3 rectangle inside it.
  const fits = [];
  for (const [width, height] of [[500, 700], [1200, 500], [960, 720]]) {
    await page.setViewport({ width, height });
    await pause(200);
    const box = await page.$eval('#screen', (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height]);
    const [w, h] = width * 3 / 4 <= height ? [width, Math.floor(width * 3 / 4)] : [Math.floor(height * 4 / 3), height];
    fits.push({ window: `${width}x${height}`, canvas: `${box[0]}x${box[1]}`, ok: box[0] === w && box[1] === h });
  }
  check('the canvas fits a resized window', fits.every((f) => f.ok), fits.map((f) => `${f.window}: ${f.canvas}`).join(', '));

  // Hidden behind another tab: the program runs on at 70 presents a second and the sound does
  // not break; pictures are drawn again when the tab is back.
  await other.bringToFront();
  const hidden = await stats(page);
  await pause(3000);
  const stillHidden = await stats(page);
  const hiddenState = await page.evaluate(() => document.visibilityState);
  await page.bringToFront();
  await pause(1000);
  const back = await stats(page);
  const hiddenRate = (stillHidden.presents - hidden.presents) / ((stillHidden.lastPresentMs - hidden.lastPresentMs) / 1000);
  check('a hidden tab', hiddenState === 'hidden' && hiddenRate > 60 && back.audioAudibleUnderruns === hidden.audioAudibleUnderruns &&
    back.drawn > stillHidden.drawn,
    `${hiddenState}: ${hiddenRate.toFixed(1)} presents a second, ${stillHidden.drawn - hidden.drawn} pictures drawn hidden and ` +
    `${back.drawn - stillHidden.drawn} in the second back; ${back.audioAudibleUnderruns - hidden.audioAudibleUnderruns} gaps in the sound`);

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
// A browser that keeps sound off until a gesture (as desktop browsers do by default): ?autostart
// waits for the click instead of running with the music standing still.
// (Puppeteer's own calls count as user activation, so the page's clicks and keys are watched.)
const holdSound = (page) => page.evaluateOnNewDocument(() => {
  let gesture = false;
  for (const type of ['mousedown', 'keydown']) addEventListener(type, () => { gesture = true; }, true);
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      if (gesture) return;
      super.suspend();  // a context made without a gesture stays silent and its clock stands
      this.resume = () => new Promise(() => {});
      Object.defineProperty(this, 'state', { get: () => 'suspended' });
    }
  };
});
const held = await openSite(webDir, '?autostart', [], holdSound);
try {
  await waitFor(held.page, (s) => s.ready, 30000);
  await pause(4000);  // past the banner's 3 s
  const waiting = await stats(held.page);
  const prompt = await held.page.$eval('#start', (e) => getComputedStyle(e).display !== 'none' && e.textContent);
  if (prompt) await held.page.click('#start');
  const playing = await waitFor(held.page, (s) => s.presents > 70 && s.audioFrames > 44100, 20000);
  check('?autostart where sound needs a gesture', waiting.presents === 0 && prompt === 'click to start' && playing.audioFrames > 44100,
    `before the click ${waiting.presents} frames presented, ${waiting.audioFrames} sound frames, prompt ${JSON.stringify(prompt)}; ` +
    `after it ${playing.presents} frames, ${playing.audioFrames} sound frames`);
} finally {
  await held.close();
}

// The 800x600 card from the URL; a card name the machine does not know is refused in one line
// and the default card used.
for (const [query, width, warning] of [['&vesa&card=svga800', 800, false], ['&vesa&card=nosuch', 640, true]]) {
  const lines = [];
  const site = await openSite(webDir, `?autostart${query}`, ['--autoplay-policy=no-user-gesture-required'],
    (page) => page.on('console', (message) => lines.push(message.text())));
  try {
    const shown = await waitFor(site.page, (s) => s.presents > 0, 20000);
    const refused = lines.some((line) => line.startsWith('vantorin: bad card "nosuch"'));
    check(`card from the URL (${query})`, shown.width === width && refused === warning,
      `${shown.width}x${shown.height} presented, ${refused ? 'refusal printed' : 'no refusal'}`);
  } finally {
    await site.close();
  }
}
// What a visitor sees when part of the site is missing or broken, or the browser lacks sound: a
// message in the page, never a blank page or a hang. Each case answers some of the page's
// requests itself (`serve`: the file's name, the answer's status and body) or takes something
// from the browser before the page runs (`strip`).
const wasm = readFileSync(join(webDir, 'site/vantorin.wasm'));
const broken = [
  { name: 'the data missing', serve: { 'vantorin.data': [404] }, failure: /^could not load the demo's data \(Not Found/ },
  { name: 'the program missing', serve: { 'vantorin.wasm': [404] }, failure: /^could not load the program/ },
  { name: 'the program cut short', serve: { 'vantorin.wasm': [200, wasm.subarray(0, 5000)] }, failure: /^could not load the program: CompileError/ },
  { name: 'the sound library missing', serve: { 'libopenmpt.js': [404] }, failure: /^could not load the sound library/ },
  { name: 'a video mode that fails', query: '&vesa&card=setfail', failure: /^the demo stopped \(exit code 1\): Error setting VESA mode/ },
  { name: 'no Web Audio', strip: () => { delete window.AudioContext; }, notice: 'no sound: this browser has no Web Audio' },
  { name: 'no audio worklets', strip: () => { Object.defineProperty(BaseAudioContext.prototype, 'audioWorklet', { get: () => undefined }); },
    notice: 'no sound: this browser has no audio worklets' },
];
for (const c of broken) {
  const site = await openSite(webDir, `?autostart${c.query || ''}`, ['--autoplay-policy=no-user-gesture-required'], async (page) => {
    if (c.strip) await page.evaluateOnNewDocument(c.strip);
    if (!c.serve) return;
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const answer = c.serve[new URL(request.url()).pathname.slice(1)];
      if (answer) request.respond({ status: answer[0], contentType: 'application/octet-stream', body: answer[1] || '' });
      else request.continue();
    });
  });
  try {
    const end = await waitFor(site.page, (s) => (c.failure ? s.failure !== null : s.presents > 70), 30000);
    const shown = await site.page.$eval('#start', (e) => getComputedStyle(e).display !== 'none' && e.textContent);
    const ok = c.failure ? c.failure.test(end.failure) && shown === end.failure : end.notice === c.notice && end.failure === null;
    check(`the page with ${c.name}`, ok, c.failure ? `${shown ? 'shows' : 'does not show'} ${JSON.stringify(end.failure)}` :
      `${end.presents} frames presented, notice ${JSON.stringify(end.notice)}, failure ${JSON.stringify(end.failure)}`);
  } finally {
    await site.close();
  }
}

// A slow machine: the page's CPU six times slower, through the intro, the wormhole and into the
// city, whose frames then take several refreshes. The page's first stalls outlast its short mix-ahead
// (this run had 5 to 9 gaps in its sound with a fixed 50 ms); the lead grows after them, so few
// are heard, and the pictures are drawn as much later, with their sound.
const slow = await openSite(webDir, '?autostart', ['--autoplay-policy=no-user-gesture-required'], slowCpu(6));
try {
  await waitFor(slow.page, (s) => s.presents > 0, 30000);
  await pause(6000);
  await slow.page.keyboard.press('Space');
  await pause(3000);
  await slow.page.keyboard.press('Space');
  await pause(8000);
  const s = await stats(slow.page);
  const heardMs = s.audioAheadFrames / 44.1 + s.audioLatencyMs;
  check('sound on a CPU six times slower', s.scene === 'city' && s.audioAudibleUnderruns <= 3 && Math.abs(s.pictureDelayMs - heardMs) < 20,
    `in the ${s.scene}: ${s.audioAudibleUnderruns} gaps in the sound, ${s.audioUnderruns} in all; mixed ${s.audioAheadMs.toFixed(0)} ms ahead ` +
    `(at most ${s.audioMostAheadMs.toFixed(0)}), heard ${heardMs.toFixed(0)} ms after mixing, pictures drawn ${s.pictureDelayMs.toFixed(0)} ms after their present`);
} finally {
  await slow.close();
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
