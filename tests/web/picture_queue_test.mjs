// The page's picture queue (web/picture_queue.js) on made-up times: which picture an animation
// frame draws, and what the queue keeps.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { PictureQueue } from '../../web/picture_queue.js';

const makeImage = (width, height) => ({ width, height, data: new Uint8Array(width * height * 4) });
const picture = (value) => new Uint8Array(4).fill(value);
const drawn = (image) => (image ? image.data[0] : null);

test('an animation frame draws the newest picture due by half a display frame from now', () => {
  // Frames 16 ms apart; pictures at 10, 24, 38 ms (70 a second).
  const cases = [
    { now: 0, expect: null },  // nothing due until 10 - 8
    { now: 3, expect: 1 },     // 10 is within half a frame
    { now: 19, expect: 2 },    // 24 due, 38 not yet
    { now: 35, expect: 3 },
    { now: 51, expect: null },  // nothing new
  ];
  const queue = new PictureQueue(makeImage);
  queue.add(picture(1), 1, 1, 10);
  queue.add(picture(2), 1, 1, 24);
  queue.add(picture(3), 1, 1, 38);
  for (const [i, c] of cases.entries()) {
    assert.equal(drawn(queue.take(i * 16, c.now)), c.expect, `frame at ${c.now} ms`);
  }
  assert.ok(queue.empty);
});

test('pictures due together: the newest is drawn, the older ones passed over', () => {
  const queue = new PictureQueue(makeImage);
  for (let i = 1; i <= 5; ++i) queue.add(picture(i), 1, 1, i);
  queue.add(picture(9), 1, 1, 500);
  assert.equal(drawn(queue.take(0, 100)), 5);
  assert.ok(!queue.empty);
  assert.equal(drawn(queue.take(16, 500)), 9);
});

test('without animation frames only the newest pictures are kept', () => {
  const queue = new PictureQueue(makeImage, 3);
  for (let i = 1; i <= 10; ++i) queue.add(picture(i), 1, 1, i);
  assert.deepEqual(queue.waiting.map((p) => drawn(p.image)), [8, 9, 10]);
});

test('the display frame is learnt from the animation frames', () => {
  // At 30 frames a second half a frame is about 17 ms: a picture 15 ms ahead is drawn now.
  const queue = new PictureQueue(makeImage);
  for (let i = 0; i < 100; ++i) queue.take(i * 1000 / 30, i * 1000 / 30);
  const now = 100 * 1000 / 30;
  queue.add(picture(7), 1, 1, now + 15);
  assert.equal(drawn(queue.take(now, now)), 7);
  // A long pause between frames (a hidden tab) counts as at most 100 ms.
  queue.take(now + 60000, now + 60000);
  assert.ok(queue.displayFrameMs < 1000 / 30 + 100 / 16);
});

test('images are reused, remade only for another size', () => {
  const queue = new PictureQueue(makeImage);
  queue.add(picture(1), 1, 1, 0);
  const first = queue.take(0, 0);
  queue.add(picture(2), 1, 1, 1);
  assert.equal(queue.take(16, 16), first);
  queue.add(new Uint8Array(8).fill(3), 2, 1, 2);
  const wide = queue.take(32, 32);
  assert.notEqual(wide, first);
  assert.equal(wide.width, 2);
  assert.equal(drawn(wide), 3);
});
