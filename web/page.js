// The page around the demo. It loads the page's libopenmpt and the program, starts the program
// on the first click or key (browsers allow sound only after a user gesture; "?autostart" does
// not wait, "?vesa" passes -vesa, "?card=svga800" picks the virtual video card, "?digest" runs
// in virtual time and hashes every picture (src/web), "?program=avsync_probe&probe" runs the sync
// probe and notes its flashes and clicks), fits the canvas into the largest 4:3 rectangle, passes keys on,
// plays the sound kit's output and at the end shows the closing text screen. Module.page is
// what the web host (src/web) calls.
import { MixAhead } from './mix_ahead.js';
import { PictureQueue } from './picture_queue.js';

const params = new URLSearchParams(location.search);
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context2d = canvas.getContext('2d');
const text = document.getElementById('text');
const start = document.getElementById('start');
const notice = document.getElementById('notice');

// What the browser test reads (tests/web).
const stats = window.vantorin = {
  ready: false, started: false, exitCode: null,
  failure: null,  // what the page says went wrong, once it has (fail)
  notice: null,   // what the page says it does without (no sound)
  readyMs: 0, startedMs: 0,  // page time when the program and data were ready, when it started
  presents: 0, firstPresentMs: 0, lastPresentMs: 0, workMs: 0, width: 0, height: 0,
  // Per scene (by the name the sequence notes): presents, the refreshes they spanned that brought
  // no new picture (missed) and the presents after such a gap (late), the program's time on them
  // (sum and largest), the sound queue's underruns before its first present; and the scene now.
  scenes: {}, scene: '',
  digest: null,  // ?digest: {hash, frames} at exit
  audioFrames: 0, audioSquares: 0, audioPeak: 0,
  // The sound queue (web/audio_queue.js): gaps where it ran dry, those that cut into sound
  // (and when the page heard of them, page time in ms), the silent frames in them,
  // the fewest frames it held when the page came to top it up, and what it holds after that.
  audioUnderruns: 0, audioAudibleUnderruns: 0, audioUnderrunsAtMs: [], audioSilentFrames: 0, audioLowestQueued: Infinity, audioAheadFrames: 0, audioLatencyMs: 0,
  audioAheadMs: 0, audioMostAheadMs: 0,  // the lead the page keeps (web/mix_ahead.js), now and at most
  audioLongestPauseMs: 0, audioLongestPauseAtMs: 0,  // the longest time the page could not top the queue up
  // From mixing a block to hearing its first frame, by the context's output timestamp: the
  // sound's lag behind the picture. Sum and count (for the mean), and the largest.
  audioLagSumMs: 0, audioLagCount: 0, audioLagMaxMs: 0,
  pictureDelayMs: 0,  // how late pictures are drawn, so that they meet their sound
  drawn: 0,  // pictures drawn on the canvas
  // ?probe: page times (ms) of each white picture drawn, each click mixed and heard.
  probe: params.has('probe') ? { shown: [], mixed: [], heard: [] } : null,
};

let audio = null;  // the AudioContext, made in the gesture that starts the program

// The largest 4:3 rectangle of whole device pixels, at a whole device pixel: the browser then
// enlarges the picture by nearest neighbour without a blended row or column at any pixel ratio.
// A transform places it, since layout would round the edges to its own fractions of a pixel.
function fit() {
  const ratio = devicePixelRatio || 1;
  const [screenWidth, screenHeight] = [Math.floor(innerWidth * ratio), Math.floor(innerHeight * ratio)];
  let width = screenWidth, height = Math.floor(screenWidth * 3 / 4);
  if (height > screenHeight) { height = screenHeight; width = Math.floor(screenHeight * 4 / 3); }
  const [left, top] = [Math.floor((screenWidth - width) / 2), Math.floor((screenHeight - height) / 2)];
  canvas.style.width = canvas.width + 'px';
  canvas.style.height = canvas.height + 'px';
  canvas.style.transform = `matrix(${width / ratio / canvas.width}, 0, 0, ${height / ratio / canvas.height}, ` +
    `${left / ratio}, ${top / ratio})`;
  // The text screen fills the same 4:3 rectangle, as 80x25 cells did on the monitor.
  text.style.transform = '';
  text.style.transform = `scale(${width / ratio / text.offsetWidth}, ${height / ratio / text.offsetHeight})`;
}
addEventListener('resize', fit);
fit();

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => {});
}
document.getElementById('fullscreen').addEventListener('click', (e) => { e.stopPropagation(); toggleFullscreen(); });
stage.addEventListener('dblclick', toggleFullscreen);

// Zero-delay yields go through a message channel: nested timeouts are held back to 4 ms.
const channel = new MessageChannel();
const woken = [];
channel.port1.onmessage = () => woken.shift()();
function nextTask() {
  return new Promise((resolve) => { woken.push(resolve); channel.port2.postMessage(0); });
}

function sendKey(name) {
  const size = Module.lengthBytesUTF8(name) + 1;
  const ptr = Module._malloc(size);
  Module.stringToUTF8(name, ptr, size);
  Module._webKey(ptr);
  Module._free(ptr);
}

const keyNames = {
  Escape: 'esc', ' ': 'space', Enter: 'enter', Tab: 'tab', Backspace: 'backspace',
  ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right', Home: 'home', End: 'end',
  PageUp: 'pgup', PageDown: 'pgdn', Insert: 'ins', Delete: 'del',
};

addEventListener('keydown', (e) => {
  if (e.key === 'F11') { e.preventDefault(); toggleFullscreen(); return; }
  if (e.ctrlKey || e.altKey || e.metaKey) return;
  if (!stats.started) { begin(true); e.preventDefault(); return; }
  if (stats.exitCode !== null) return;
  const name = keyNames[e.key] || (/^F([1-9]|10)$/.test(e.key) ? e.key.toLowerCase() : e.key.length === 1 ? e.key : null);
  if (!name) return;
  e.preventDefault();
  sendKey(name);
});
start.addEventListener('click', () => begin(true));

// Whether the audio context runs within `ms`: without a user gesture the browser may hold it.
function soundStarts(context, ms) {
  return Promise.race([context.resume().then(() => true), new Promise((done) => setTimeout(done, ms))])
    .then(() => context.state === 'running');
}

// `gesture`: called from a click or a key. Without one (?autostart) the program starts only
// where the browser lets sound play: its music would otherwise stand still while the frames ran
// on, and no later click could bring the two together again.
async function begin(gesture) {
  if (!stats.ready || stats.started || stats.failure) return;
  stats.started = true;
  let context = null;
  try {
    context = new AudioContext({sampleRate: 44100});
  } catch (error) {
    say(window.AudioContext ? `no sound: ${error.message}` : 'no sound: this browser has no Web Audio');
  }
  if (context && !(await soundStarts(context, gesture ? 1000 : 300)) && !gesture) {
    context.close();
    stats.started = false;
    start.textContent = 'click to start';
    return;
  }
  audio = context;
  stats.startedMs = performance.now();
  start.style.display = 'none';
  if (audio) {
    try {
      await audio.audioWorklet.addModule('audio_queue.js');
    } catch (error) {
      say(audio.audioWorklet ? `no sound: ${error.message}` : 'no sound: this browser has no audio worklets');
      audio = null;
    }
  }
  // Without sound the kit asks its set-up questions on the console: no input, every answer
  // takes its default (no sound).
  Module.callMain(params.has('vesa') ? ['-vesa'] : []);
}

// A line at the foot of the page about what the demo does without.
function say(text) {
  stats.notice = text;
  notice.textContent = text;
  notice.style.display = 'block';
}

// What went wrong, where the prompt was; the first failure stays.
function fail(text) {
  if (stats.failure) return;
  stats.failure = text;
  start.textContent = text;
  start.classList.add('failed');
  start.style.display = 'flex';
}

// The kit's sound is mixed here, on the program's thread, whenever the program hands control to
// the page (its waits, presents and the yields of long loads), on a short interval during
// waits and around making a module: enough to keep the lead over the audio clock (MixAhead,
// which grows it after an underrun). So what the kit mixes at a moment is heard that much plus
// the output's own latency later, and the picture of that moment is drawn as late
// (queuePicture). The stream keeps its place against the frame counter: after an underrun the
// missed stretch is played late by what the lead grew, and what lies past its bound is lost.
let output = null;

// When context frame `frame` comes out of the speakers, in page time (ms); null before the
// context can tell.
function heardAt(frame) {
  const heard = audio.getOutputTimestamp();
  if (!(heard.performanceTime > 0)) return null;
  return heard.performanceTime + (frame / output.rate - heard.contextTime) * 1000;
}

// The probe's clicks in the mixed sound: a loud sample after a quarter of a second without one.
const kClickLevel = 3000 / 32768;
let lastLoudFrame = -Infinity;
function noteClicks(plane, at, mixedMs) {
  for (let i = 0; i < plane.length; ++i) {
    if (Math.abs(plane[i]) <= kClickLevel) continue;
    if (at + i - lastLoudFrame > output.rate / 4) {
      stats.probe.mixed.push(mixedMs);
      stats.probe.heard.push(heardAt(at + i));
    }
    lastLoudFrame = at + i;
  }
}

// The kit's next `count` frames, one Float32Array per channel, and their peak.
function mix(count) {
  const { channels, bytes, fill, block } = output;
  fill(block, count);
  const planes = [];
  let peak = 0;
  for (let c = 0; c < channels; ++c) {
    const plane = new Float32Array(count);
    for (let i = 0; i < count; ++i) {
      const at = i * channels + c;
      const v = bytes === 2 ? Module.HEAP16[(block >> 1) + at] / 32768 : (Module.HEAPU8[block + at] - 128) / 128;
      plane[i] = v;
      stats.audioSquares += v * v;
      peak = Math.max(peak, Math.abs(v));
    }
    planes.push(plane);
  }
  stats.audioPeak = Math.max(stats.audioPeak, peak);
  stats.audioFrames += count;
  return { planes, peak };
}

// The lead moved by `frames`: the pictures move with their sound at once.
function leadMoved(frames) {
  if (pictureDelayMs !== null) pictureDelayMs += frames / output.rate * 1000;
  stats.audioAheadMs = output.ahead.frames / output.rate * 1000;
  stats.audioMostAheadMs = Math.max(stats.audioMostAheadMs, stats.audioAheadMs);
}

function pumpAudio() {
  if (!output) return;
  const { rate, node, ahead } = output;
  const now = performance.now();
  if (output.lastPump !== null && now - output.lastPump > stats.audioLongestPauseMs) {
    stats.audioLongestPauseMs = now - output.lastPump;
    stats.audioLongestPauseAtMs = Math.round(now);
  }
  output.lastPump = now;
  const clock = Math.round(audio.currentTime * rate);
  if (ahead.next !== null) stats.audioLowestQueued = Math.min(stats.audioLowestQueued, ahead.next - clock);
  const moved = ahead.pump(clock, now, mix, (at, { planes }) => {
    if (stats.probe) noteClicks(planes[0], at, now);
    node.port.postMessage({ at, planes }, planes.map((p) => p.buffer));
    const heard = heardAt(at);
    if (heard !== null) {
      const lag = heard - now;
      stats.audioLagSumMs += lag;
      stats.audioLagCount += 1;
      stats.audioLagMaxMs = Math.max(stats.audioLagMaxMs, lag);
    }
  });
  if (moved) leadMoved(moved);
  stats.audioAheadFrames = ahead.next - clock;
  // What was mixed last belongs to the picture of now: the picture waits until it is heard.
  const heard = heardAt(ahead.next);
  if (heard !== null) {
    const delay = heard - now;
    pictureDelayMs = pictureDelayMs === null ? delay : pictureDelayMs + (delay - pictureDelayMs) / 32;
    stats.pictureDelayMs = pictureDelayMs;
  }
  stats.audioLatencyMs = ((audio.baseLatency || 0) + (audio.outputLatency || 0)) * 1000;
}

// Pictures are drawn when their sound is heard: pictureDelayMs after they were presented.
let pictureDelayMs = null;
const pictures = new PictureQueue((width, height) => new ImageData(width, height));
let animating = false;

function queuePicture(rgba, width, height, due) {
  pictures.add(rgba, width, height, due);
  if (!animating) {
    animating = true;
    requestAnimationFrame(drawDuePicture);
  }
}

function drawDuePicture(time) {
  const image = pictures.take(time, performance.now());
  if (image) {
    if (canvas.width !== image.width || canvas.height !== image.height) {
      canvas.width = image.width;
      canvas.height = image.height;
      fit();
    }
    context2d.putImageData(image, 0, 0);
    stats.drawn += 1;
    if (stats.probe) noteFlash(image.data[0] > 128, performance.now());
  }
  animating = !pictures.empty;
  if (animating) requestAnimationFrame(drawDuePicture);
}

// The probe's flashes: the first white picture after a dark one.
let white = false;
function noteFlash(isWhite, drawnMs) {
  if (isWhite && !white) stats.probe.shown.push(drawnMs);
  white = isWhite;
}

let lastRefresh = null;
function noteScenePresent(name, refresh, workMs) {
  const scene = stats.scenes[name] ||= { presents: 0, missed: 0, late: 0, workMs: 0, maxWorkMs: 0, firstMs: 0, lastMs: 0,
                                          underrunsBefore: stats.audioUnderruns };
  const now = performance.now();
  stats.scene = name;
  if (scene.presents === 0) scene.firstMs = now;
  else if (refresh > lastRefresh + 1) {
    scene.missed += refresh - lastRefresh - 1;
    scene.late += 1;
  }
  lastRefresh = refresh;
  scene.lastMs = now;
  scene.presents += 1;
  scene.workMs += workMs;
  scene.maxWorkMs = Math.max(scene.maxWorkMs, workMs);
  (workTimes[name] ||= []).push(workMs);
}

// Each scene's frame times, kept out of the stats the test polls; the bench reads a percentile.
const workTimes = {};
window.vantorinWorkPercentile = (name, share) => {
  const sorted = [...(workTimes[name] || [0])].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
};

// exit() ends the program by throwing ExitStatus through whatever resumed it last.
addEventListener('unhandledrejection', (e) => { if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault(); });

// The program's last line on the console, for a failure.
let lastLine = '';
function noting(write) {
  return (line) => {
    if (line.trim()) lastLine = line.trim();
    write(line);
  };
}

window.Module = {
  noInitialRun: true,
  print: noting((line) => console.log(line)),
  printErr: noting((line) => console.warn(line)),
  stdin: () => null,  // the console has no input
  onExit: (code) => {
    stats.exitCode = code;
    if (code !== 0) fail(`the demo stopped (exit code ${code})${lastLine ? `: ${lastLine}` : ''}`);
  },
  onAbort: (what) => fail(stats.started ? `the demo stopped: ${what}` : `could not load the program: ${what}`),
  onRuntimeInitialized: () => loaded('program'),
  // The data's download progress, from the runtime.
  setStatus: (status) => {
    const progress = /\((\d+)\/(\d+)\)/.exec(status);
    if (progress && !stats.ready && !stats.failure) start.textContent = `loading\u2026 ${Math.floor(100 * progress[1] / progress[2])}%`;
  },
  page: {
    async sleep(microseconds) {
      await (microseconds === 0 ? nextTask() : new Promise((resolve) => setTimeout(resolve, Math.ceil(microseconds / 1000))));
      pumpAudio();
    },
    showFrame(rgba, width, height, { refresh, scene, workMs }) {
      const now = performance.now();
      if (rgba) queuePicture(rgba, width, height, now + (pictureDelayMs || 0));
      if (stats.presents === 0) stats.firstPresentMs = now;
      noteScenePresent(scene, refresh, workMs);
      stats.lastPresentMs = now;
      stats.presents += 1;
      stats.workMs += workMs;
      stats.width = width;
      stats.height = height;
    },
    noteDigest(hash, frames) { stats.digest = { hash, frames }; },
    showText(html) {
      text.innerHTML = html;
      canvas.style.display = 'none';
      text.style.display = 'block';
      fit();
    },
    topUpAudio: pumpAudio,
    // The sound kit's output: `fill(ptr, frames)` mixes frames of `channels` x `bytes`-byte
    // samples (unsigned 8-bit or signed 16-bit) into the program's memory.
    audioAvailable() { return audio !== null; },
    openAudio(rate, channels, bytes, fill) {
      if (!audio || audio.sampleRate !== rate) return false;
      const node = new AudioWorkletNode(audio, 'output-queue', { numberOfInputs: 0, outputChannelCount: [channels] });
      node.port.onmessage = (e) => {
        if (e.data.underruns > stats.audioUnderruns) stats.audioUnderrunsAtMs.push(Math.round(performance.now()));
        stats.audioUnderruns = e.data.underruns;
        stats.audioAudibleUnderruns = e.data.audibleUnderruns;
        stats.audioSilentFrames = e.data.silentFrames;
      };
      node.connect(audio.destination);
      const blockFrames = 4096;
      output = { rate, channels, bytes, fill, node, blockFrames, block: Module._malloc(blockFrames * channels * bytes),
                 ahead: new MixAhead(rate, { blockFrames }), lastPump: null, interval: setInterval(pumpAudio, 5) };
      stats.audioAheadMs = stats.audioMostAheadMs = output.ahead.frames / rate * 1000;
      return true;
    },
    closeAudio() {
      if (!output) return;
      clearInterval(output.interval);
      output.node.port.postMessage('end');
      output.node.disconnect();
      Module._free(output.block);
      output = null;
    },
  },
};

// The program (with its data) and the page's libopenmpt load side by side; the page is ready
// when both are.
const waiting = new Set(['program', 'openmpt']);
function loaded(part) {
  waiting.delete(part);
  if (waiting.size || stats.failure) return;
  stats.ready = true;
  stats.readyMs = performance.now();
  start.textContent = 'click to start';
  if (params.has('autostart')) begin(false);
}
// The runtime's own download of the data fails by throwing; so does whatever else breaks.
addEventListener('error', (e) => {
  const message = e.message.replace(/^Uncaught (Error: )?/, '');
  if (/vantorin\.data/.test(message)) fail(`could not load the demo's data (${message})`);
  else fail(stats.started ? `the demo stopped: ${message}` : `could not load the page: ${message}`);
});

const program = document.createElement('script');
// Only the site's own programs.
program.src = params.get('program') === 'avsync_probe' ? 'avsync_probe.js' : 'vantorin.js';
program.onerror = () => fail(`could not load the program (${program.src})`);
document.body.appendChild(program);

try {
  Module.openmpt = await (await import('./libopenmpt.js')).default();
} catch (error) {
  fail(`could not load the sound library (${error.message})`);
  throw error;
}
// libopenmpt's first module costs it a one-time set-up (50 to 200 ms seen) in one call that
// cannot yield, which would leave the sound queue dry: it is paid here, before any sound, on a
// few bytes that are no module.
{
  const lib = Module.openmpt;
  const bytes = lib._malloc(64);
  lib.HEAPU8.fill(0, bytes, bytes + 64);
  const module = lib._openmpt_module_create_from_memory2(bytes, 64, 0, 0, 0, 0, 0, 0, 0);
  if (module) lib._openmpt_module_destroy(module);
  lib._free(bytes);
}
loaded('openmpt');
