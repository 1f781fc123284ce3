// The page's mix-ahead (web/mix_ahead.js) against a made-up audio clock: pumps at chosen page
// times, stalls between them, and a stream that is loud or quiet by its own position. What the
// output would play is rebuilt from the placed blocks, so gaps and the stream's place are seen
// as a listener would get them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { MixAhead } from '../../web/mix_ahead.js';

const kRate = 44100;
const ms = (frames) => frames / kRate * 1000;
const frames = (milliseconds) => Math.round(kRate * milliseconds / 1000);

// Pumps `ahead` at each page time in `times` (ms; the audio clock runs with page time from
// frame `origin`). `loud(position)` says whether the stream's frame at `position` is loud.
// Returns what was placed, the stream frames mixed by each pump, and the lead's moves.
function run(ahead, times, loud = () => true, origin = 0) {
  let mixed = 0;
  const placed = [];  // {at, from, count}: context frame, stream position, length
  const pumps = [];
  for (const now of times) {
    const clock = origin + frames(now);
    const moved = ahead.pump(clock, now, (count) => {
      let peak = 0;
      for (let i = 0; i < count; ++i) if (loud(mixed + i)) peak = 1;
      const sound = { from: mixed, count, peak };
      mixed += count;
      return sound;
    }, (at, sound) => placed.push({ at, from: sound.from, count: sound.count }));
    pumps.push({ now, clock, mixed, moved, lead: ahead.frames, next: ahead.next });
  }
  return { placed, pumps };
}

// Stretches of context frames in [from, to) that no placed block covers.
function gaps(placed, from, to) {
  const found = [];
  let covered = from;
  for (const block of [...placed].sort((a, b) => a.at - b.at)) {
    if (block.at > covered && block.at < to) found.push({ at: covered, count: block.at - covered });
    covered = Math.max(covered, block.at + block.count);
  }
  if (covered < to) found.push({ at: covered, count: to - covered });
  return found;
}

// Page times every `everyMs` up to `untilMs`, with the pumps inside each [from, to) of `stalls` left out.
function pumpTimes(untilMs, everyMs, stalls = []) {
  const times = [];
  for (let t = 0; t <= untilMs; t += everyMs) if (!stalls.some(([from, to]) => t > from && t < to)) times.push(t);
  return times;
}

test('a stall past the lead grows it by what was missing and a step, up to the bound', () => {
  // Lead 50 ms, step 20, bound 200: a stall of `pauseMs` between two pumps.
  const cases = [
    { pauseMs: 40, lead: 50 },    // covered: no growth
    { pauseMs: 55, lead: 75 },    // 5 ms short
    { pauseMs: 120, lead: 140 },  // 70 ms short
    { pauseMs: 400, lead: 200 },  // 350 ms short: to the bound
  ];
  for (const c of cases) {
    const ahead = new MixAhead(kRate);
    const { pumps } = run(ahead, [0, 10, 10 + c.pauseMs]);
    assert.equal(Math.round(ms(ahead.frames)), c.lead, `a ${c.pauseMs} ms stall`);
    assert.equal(pumps[2].moved, frames(c.lead - 50), `a ${c.pauseMs} ms stall moves the lead by its growth`);
  }
});

test('a stall that comes back is covered after its first underrun', () => {
  // 120 ms without a pump every second, pumps every 5 ms between.
  const stalls = Array.from({ length: 10 }, (_, i) => [i * 1000 + 500, i * 1000 + 620]);
  const ahead = new MixAhead(kRate);
  const { placed, pumps } = run(ahead, pumpTimes(10000, 5, stalls));
  const found = gaps(placed, frames(50), pumps.at(-1).clock);
  assert.equal(found.length, 1, JSON.stringify(found));
  assert.ok(found[0].at < frames(1000), 'the first stall only');
  assert.equal(Math.round(ms(ahead.frames)), 140);
});

test('the sound mixed by each pump is what the clock has run, whatever the lead does', () => {
  // Stalls of every size, the bound reached, quiet stretches to shrink in: after every pump
  // the stream has been mixed exactly as far as the clock moved since the first, so the sound
  // of a moment stays that of the frame counter.
  const stalls = [[300, 420], [900, 905], [2000, 2600], [15000, 15150]];
  const quiet = (position) => Math.floor(position / frames(700)) % 7 === 3;
  for (const origin of [0, 12345]) {
    const ahead = new MixAhead(kRate, { steadyMs: 2000 });  // shrinks often
    const { pumps } = run(ahead, pumpTimes(40000, 7, stalls), (p) => !quiet(p), origin);
    for (const p of pumps) assert.equal(p.mixed, p.clock - pumps[0].clock, `pump at ${p.now} ms`);
    // The lead grew and shrank on the way, and the placement moved with it.
    assert.ok(pumps.some((p) => p.moved > 0) && pumps.some((p) => p.moved < 0));
    for (const p of pumps) assert.equal(p.next - p.clock, p.lead, `lead at ${p.now} ms`);
  }
});

test('the lead shrinks only where the sound is quiet, a step per steady stretch, down to its start', () => {
  const everyMs = 5;
  const stall = [[100, 400]];  // grows the lead to its bound of 200 ms
  const cases = [
    // Loud throughout: never shrinks.
    { loud: () => true, untilMs: 60000, lead: 200 },
    // Quiet throughout: 20 ms for every 30 s since the growth.
    { loud: () => false, untilMs: 30400 + 5000, lead: 180 },
    { loud: () => false, untilMs: 90400 + 5000, lead: 140 },
    // Never below the start.
    { loud: () => false, untilMs: 300000, lead: 50 },
  ];
  for (const [i, c] of cases.entries()) {
    const ahead = new MixAhead(kRate);
    const { placed, pumps } = run(ahead, pumpTimes(c.untilMs, everyMs, stall), c.loud);
    assert.equal(Math.round(ms(ahead.frames)), c.lead, `case ${i}`);
    // Dropping quiet sound leaves no hole in what is played: the only gap is the stall's.
    assert.equal(gaps(placed, frames(50), pumps.at(-1).clock).length, 1, `case ${i}`);
  }
});

test('a quiet stretch too short for the whole step shrinks the lead by what it holds', () => {
  // After the growth, the stream is quiet for 12 ms once, 45 s on, then loud again.
  let quietFrom = null;
  const ahead = new MixAhead(kRate);
  const times = pumpTimes(60000, 5, [[100, 400]]);
  const { pumps } = run(ahead, times, (p) => {
    if (quietFrom === null && p >= frames(45000)) quietFrom = p;
    return quietFrom === null || p >= quietFrom + frames(12);
  });
  // Pieces of 10 ms that are wholly quiet are dropped: one of the 12 ms.
  assert.equal(Math.round(ms(ahead.frames)), 190);
  assert.ok(pumps.every((p) => p.lead <= frames(200)));
});
