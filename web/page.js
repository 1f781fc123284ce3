// The page around the demo. It loads the page's libopenmpt and the program, starts the program
// on the first click or key (browsers allow sound only after a user gesture; "?autostart" does
// not wait, "?vesa" passes -vesa), fits the canvas into the largest 4:3 rectangle, passes keys on,
// plays the sound kit's output and at the end shows the closing text screen. Module.page is
// what the web host (src/web) calls.
import libopenmpt from './libopenmpt.js';

const params = new URLSearchParams(location.search);
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context2d = canvas.getContext('2d');
const text = document.getElementById('text');
const start = document.getElementById('start');

// What the browser test reads (tests/web).
const stats = window.vantorin = {
  ready: false, started: false, exitCode: null,
  presents: 0, firstPresentMs: 0, lastPresentMs: 0, workMs: 0, width: 0, height: 0,
  audioFrames: 0, audioSquares: 0, audioPeak: 0,
};

let audio = null;  // the AudioContext, made in the gesture that starts the program

function fit() {
  let width = innerWidth, height = Math.floor(innerWidth * 3 / 4);
  if (height > innerHeight) { height = innerHeight; width = Math.floor(innerHeight * 4 / 3); }
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  // The text screen fills the same 4:3 rectangle, as 80x25 cells did on the monitor.
  text.style.transform = '';
  text.style.transform = `scale(${width / text.offsetWidth}, ${height / text.offsetHeight})`;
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
  if (!stats.started) { begin(); e.preventDefault(); return; }
  if (stats.exitCode !== null) return;
  const name = keyNames[e.key] || (/^F([1-9]|10)$/.test(e.key) ? e.key.toLowerCase() : e.key.length === 1 ? e.key : null);
  if (!name) return;
  e.preventDefault();
  sendKey(name);
});
start.addEventListener('click', () => begin());

function begin() {
  if (!stats.ready || stats.started) return;
  if (!audio) audio = new AudioContext({sampleRate: 44100});
  audio.resume();
  stats.started = true;
  start.style.display = 'none';
  Module.callMain(params.has('vesa') ? ['-vesa'] : []);
}

// exit() ends the program by throwing ExitStatus through whatever resumed it last.
addEventListener('unhandledrejection', (e) => { if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault(); });

window.Module = {
  noInitialRun: true,
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  onExit: (code) => { stats.exitCode = code; },
  onRuntimeInitialized: () => {
    stats.ready = true;
    start.textContent = 'click to start';
    if (params.has('autostart')) begin();
  },
  page: {
    sleep(microseconds) {
      return microseconds === 0 ? nextTask() : new Promise((resolve) => setTimeout(resolve, Math.ceil(microseconds / 1000)));
    },
    showFrame(rgba, width, height, workMs) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context2d.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
      const now = performance.now();
      if (stats.presents === 0) stats.firstPresentMs = now;
      stats.lastPresentMs = now;
      stats.presents += 1;
      stats.workMs += workMs;
      stats.width = width;
      stats.height = height;
    },
    showText(html) {
      text.innerHTML = html;
      canvas.style.display = 'none';
      text.style.display = 'block';
      fit();
    },
    // The sound kit's output: `fill(ptr, frames)` mixes frames of `channels` x `bytes`-byte
    // samples (unsigned 8-bit or signed 16-bit) into the program's memory.
    audioAvailable() { return audio !== null; },
    openAudio(rate, channels, bytes, fill) {
      if (!audio || audio.sampleRate !== rate) return false;
      const frames = 4096;
      const node = audio.createScriptProcessor(frames, 0, channels);
      const block = Module._malloc(frames * channels * bytes);
      node.onaudioprocess = (e) => {
        const count = e.outputBuffer.length;
        fill(block, count);
        for (let c = 0; c < channels; ++c) {
          const out = e.outputBuffer.getChannelData(c);
          for (let i = 0; i < count; ++i) {
            const at = i * channels + c;
            const v = bytes === 2 ? Module.HEAP16[(block >> 1) + at] / 32768 : (Module.HEAPU8[block + at] - 128) / 128;
            out[i] = v;
            stats.audioSquares += v * v;
            stats.audioPeak = Math.max(stats.audioPeak, Math.abs(v));
          }
        }
        stats.audioFrames += count;
      };
      node.connect(audio.destination);
      Module.page.audioNode = node;
      return true;
    },
    closeAudio() {
      if (Module.page.audioNode) Module.page.audioNode.disconnect();
      Module.page.audioNode = null;
    },
  },
};

Module.openmpt = await libopenmpt();
const program = document.createElement('script');
program.src = 'vantorin.js';
program.onerror = () => { start.textContent = 'could not load the program'; };
document.body.appendChild(program);
