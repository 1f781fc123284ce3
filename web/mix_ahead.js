// How far ahead of the audio clock the page mixes, and where each mixed block goes on that clock.
// The lead is short at first: each picture waits as long as its sound, so it is also how late a
// key's effect is seen. When the page comes back after the queue ran dry, the lead grows by what
// it lacked and a step more (up to a bound): the missed stretch is played late instead of being
// lost, after the step's silence (past the bound, its start is mixed and dropped), so the sound
// mixed by any moment stays what the frame counter says. (A stall that comes back a little longer
// finds the step to spare.) After a steady while the lead may
// shrink again, a step for every steady stretch, by dropping sound only where it is quiet, so
// the shrink is never heard. Frames are the audio context's, times the page's (ms).
const kQuiet = 16 / 32768;  // a stretch this quiet (-66 dB) may be dropped
const kQuietProbeMs = 10;   // in pieces this long

export class MixAhead {
  constructor(rate, { startMs = 50, maxMs = 200, stepMs = 20, steadyMs = 30000, blockFrames = 4096 } = {}) {
    const frames = (ms) => Math.round(rate * ms / 1000);
    this.least = frames(startMs);
    this.most = frames(maxMs);
    this.step = frames(stepMs);
    this.probe = frames(kQuietProbeMs);
    this.steadyMs = steadyMs;
    this.blockFrames = blockFrames;
    this.frames = this.least;  // the lead
    this.next = null;   // the context frame the next mixed frame goes to
    this.since = null;  // when the lead last grew (null: never), so steadiness counts from there
    this.shrunk = 0;    // frames dropped since then
  }

  // At context frame `clock` and page time `now`: mixes through `mix(count)`, which returns the
  // kit's next `count` frames as {planes, peak}, up to the lead, and hands each block that is
  // not already past to `place(at, sound)`. Returns the frames the lead moved by.
  pump(clock, now, mix, place) {
    let moved = 0;
    if (this.next === null) {
      this.next = clock + this.frames;
    } else if (this.next < clock) {
      const grown = Math.min(clock - this.next + this.step, this.most - this.frames);
      this.frames += grown;
      this.next += grown;
      this.since = now;
      this.shrunk = 0;
      moved += grown;
    }
    for (let due; this.next < (due = clock + this.frames);) {
      const quiet = this.next >= clock ? Math.min(this.shrinkable(now), this.probe, due - this.next) : 0;
      const count = quiet || Math.min(due - this.next, this.blockFrames);
      const sound = mix(count);
      if (quiet && sound.peak < kQuiet) {
        this.frames -= count;
        this.shrunk += count;
        moved -= count;
        continue;
      }
      if (this.next + count > clock) place(this.next, sound);
      this.next += count;
    }
    return moved;
  }

  // At `now`: how many frames the lead may shrink by where the sound is quiet.
  shrinkable(now) {
    if (this.since === null) return 0;
    const steps = Math.floor((now - this.since) / this.steadyMs);
    return Math.max(0, Math.min(steps * this.step - this.shrunk, this.frames - this.least));
  }
}
