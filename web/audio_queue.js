// The page's sound output in the audio thread. The page sends blocks of mixed sound, each for its
// place on the audio context's clock (`at`, a frame of the context); a block that comes late
// loses what is already past, and where no block covers a frame the output is silent. So the
// sound never falls behind the picture, and every stretch the page did not cover in time counts
// as an underrun: audible when the sound was playing as it began. Tells the page (page.js).
class OutputQueue extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];      // {at, planes: per-channel Float32Arrays}, in time order
    this.from = Infinity;  // gaps count from the first block's frame until the end
    this.ended = false;
    this.next = 0;         // the context frame after the last one played
    this.dry = false;
    this.last = 0;         // the last frame played, first channel
    this.counts = { underruns: 0, audibleUnderruns: 0, silentFrames: 0 };
    this.port.onmessage = (e) => {
      if (e.data === 'end') {
        this.from = Infinity;
        this.ended = true;
        return;
      }
      if (this.from === Infinity && !this.ended) this.from = e.data.at;
      this.blocks.push(e.data);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    // Chromium under load sometimes calls twice for one currentFrame: no frame plays twice.
    const start = Math.max(currentFrame, this.next);
    this.next = start + frames;
    for (let i = 0; i < frames;) {
      while (this.blocks.length && this.blocks[0].at + this.blocks[0].planes[0].length <= start + i) this.blocks.shift();
      const block = this.blocks[0];
      if (!block || block.at > start + i) {
        if (start + i >= this.from) this.gap();
        i += 1;
        continue;
      }
      const from = start + i - block.at;
      const n = Math.min(frames - i, block.planes[0].length - from);
      for (let c = 0; c < out.length; ++c) out[c].set(block.planes[c].subarray(from, from + n), i);
      this.last = out[0][i + n - 1];
      if (this.dry) {
        this.dry = false;
        this.port.postMessage(this.counts);
      }
      i += n;
    }
    return true;
  }

  // One frame no block covered.
  gap() {
    if (!this.dry) {
      this.counts.underruns += 1;
      if (this.last !== 0) this.counts.audibleUnderruns += 1;
      this.dry = true;
      this.last = 0;
      this.port.postMessage(this.counts);
    }
    this.counts.silentFrames += 1;
  }
}

registerProcessor('output-queue', OutputQueue);
