// Pictures that wait until their sound is heard. Each picture has its page time (ms); at an
// animation frame the newest picture due no later than half a display frame from now is the one
// to draw, and older ones are passed over. The display frame is learnt from the animation
// frames' own spacing. A page that draws nothing for a while (a hidden tab) keeps only the newest
// `kept` pictures. Images are reused: the one `take` returns is valid until the next `add`.
export class PictureQueue {
  // `makeImage(width, height)` makes an image with `width`, `height` and RGBA `data`.
  constructor(makeImage, kept = 16) {
    this.makeImage = makeImage;
    this.kept = kept;
    this.waiting = [];  // {due, image}, oldest first
    this.spare = [];
    this.displayFrameMs = 1000 / 60;
    this.lastFrame = null;
  }

  add(rgba, width, height, due) {
    let image = this.spare.pop();
    if (!image || image.width !== width || image.height !== height) image = this.makeImage(width, height);
    image.data.set(rgba);
    this.waiting.push({ due, image });
    while (this.waiting.length > this.kept) this.spare.push(this.waiting.shift().image);
  }

  // At the animation frame stamped `frameTime`, page time `now`: the image to draw, or null.
  take(frameTime, now) {
    if (this.lastFrame !== null && frameTime > this.lastFrame) {
      this.displayFrameMs += (Math.min(frameTime - this.lastFrame, 100) - this.displayFrameMs) / 16;
    }
    this.lastFrame = frameTime;
    let shown = null;
    while (this.waiting.length && this.waiting[0].due <= now + this.displayFrameMs / 2) {
      if (shown) this.spare.push(shown.image);
      shown = this.waiting.shift();
    }
    if (!shown) return null;
    this.spare.push(shown.image);
    return shown.image;
  }

  get empty() { return this.waiting.length === 0; }
}
