// The web build in a real browser: loads build-web/site/ in headless chromium, starts the demo
// with a click and checks what a viewer gets: frames at the display's 70 a second of page time,
// the intro's pictures on the canvas, sound without gaps across scene loads, Space skipping
// scenes and Escape ending on the closing text screen; a hidden tab, a resized window, a browser
// that holds sound until a gesture, the 800x600 card picked from the URL, the picture enlarged
// crisp at odd sizes and pixel ratios, a site with parts missing or broken and a browser without
// sound, and the sound on a slow CPU. Screenshots of the intro, the city, the park and the text screen go to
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
// The picture enlarged crisp at any window size and pixel ratio: a pattern of six colours, one
// per pixel by column mod 3 and row mod 2, drawn on the waiting page's canvas and read back from
// a screenshot. Every device pixel of the canvas's box is one of the six (no blended edge), each
// column and row of the picture is a run of the scale's floor or ceiling (nearest neighbour), and
// the box is the largest 4:3 rectangle of whole device pixels, on whole device pixels.
const sharp = await openSite(webDir);
try {
  await waitFor(sharp.page, (s) => s.ready, 30000);
  await sharp.page.evaluate(() => {
    for (const id of ['start', 'fullscreen']) document.getElementById(id).style.display = 'none';
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const image = context.createImageData(canvas.width, canvas.height);
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const k = (x % 3) + 3 * (y % 2);
        image.data.set([40 * k + 30, 255 - 40 * k, 97 * k % 256, 255], (y * canvas.width + x) * 4);
      }
    }
    context.putImageData(image, 0, 0);
  });
  const looks = [];
  for (const [width, height, ratio] of [[1001, 777, 1], [777, 1001, 1.5], [1280, 719, 1.5], [1003, 611, 2], [640, 480, 2]]) {
    await sharp.page.setViewport({ width, height, deviceScaleFactor: ratio });
    await pause(200);
    const shot = await sharp.page.screenshot({ encoding: 'base64' });
    looks.push(await sharp.page.evaluate(async (shot, ratio) => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const [left, top, right, bottom] = [box.left, box.top, box.right, box.bottom].map((v) => v * ratio);
      const whole = [left, top, right, bottom].every((v) => Math.abs(v - Math.round(v)) < 0.01);
      const [x0, y0, x1, y1] = [left, top, right, bottom].map(Math.round);
      const image = new Image();
      image.src = `data:image/png;base64,${shot}`;
      await image.decode();
      const reader = new OffscreenCanvas(image.naturalWidth, image.naturalHeight).getContext('2d');
      reader.drawImage(image, 0, 0);
      const pixels = reader.getImageData(0, 0, image.naturalWidth, image.naturalHeight).data;
      const at = (x, y) => { const i = (y * image.naturalWidth + x) * 4; return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]; };
      const colours = new Set();
      for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) colours.add(at(x, y));
      // Runs of one colour along the middle row and the middle column, against the scale.
      const runs = (count, colourAt) => {
        const lengths = [];
        for (let i = 0, last = -1; i < count; ++i) {
          const c = colourAt(i);
          if (c === last) lengths[lengths.length - 1] += 1;
          else lengths.push(1);
          last = c;
        }
        return lengths;
      };
      const across = runs(x1 - x0, (i) => at(x0 + i, (y0 + y1) >> 1));
      const down = runs(y1 - y0, (i) => at((x0 + x1) >> 1, y0 + i));
      const nearest = (lengths, size, pixels) => lengths.length === pixels &&
        lengths.every((n) => n === Math.floor(size / pixels) || n === Math.ceil(size / pixels));
      const [screenWidth, screenHeight] = [Math.floor(innerWidth * ratio), Math.floor(innerHeight * ratio)];
      const [w, h] = [x1 - x0, y1 - y0];
      const largest = (w === screenWidth && h === Math.floor(w * 3 / 4)) || (h === screenHeight && w === Math.floor(h * 4 / 3));
      return { at: `${innerWidth}x${innerHeight}@${ratio}`, box: `${w}x${h}+${x0}+${y0}`, whole, largest, colours: colours.size,
               nearest: nearest(across, w, canvas.width) && nearest(down, h, canvas.height) };
    }, shot, ratio));
  }
  check('the picture enlarged crisp at any size and pixel ratio',
    looks.every((l) => l.whole && l.largest && l.colours === 6 && l.nearest),
    looks.map((l) => `${l.at}: ${l.box}${l.whole ? '' : ' (not on whole pixels)'}${l.largest ? '' : ' (not the largest 4:3)'}, ` +
      `${l.colours} colours${l.nearest ? '' : ', not nearest neighbour'}`).join('; '));
} finally {
  await sharp.close();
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
  // Each Space once the scene it ends has begun (a scene drops the keys that came before it).
  for (const next of ['wormhole', 'city']) {
    await slow.page.keyboard.press('Space');
    await waitFor(slow.page, (s) => s.scene === next, 20000);
    await pause(next === 'city' ? 8000 : 2000);
  }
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
