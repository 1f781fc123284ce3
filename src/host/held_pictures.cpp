/*
 * Queues copies of displayed pictures and gives them out by time. hold() appends to waiting_,
 * due() moves entries through shown_, and both return finished records to spare_, whose buffers a
 * later hold() fills again. Due times should come in rising order, since only the front of the
 * queue is looked at.
 */
#include "host/held_pictures.h"

namespace pc {

void HeldPictures::hold(const IndexedDisplay& display, Time due) {
    // lastVersion_ starts at 0, so a display of version 0 is not held either.
    if (display.width == 0 || display.version == lastVersion_) return;
    lastVersion_ = display.version;
    Held held;
    if (!spare_.empty()) {
        held = std::move(spare_.back());
        spare_.pop_back();
    }
    held.due = due;
    held.pixels.assign(display.pixels, display.pixels + display.count);
    if (display.colours) held.colours = *display.colours;
    held.display = display;
    waiting_.push_back(std::move(held));
    while (waiting_.size() > kKept) {
        spare_.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
}

const IndexedDisplay* HeldPictures::due(Time now) {
    bool found = false;
    while (!waiting_.empty() && waiting_.front().due <= now) {
        if (shown_.pixels.capacity()) spare_.push_back(std::move(shown_));
        shown_ = std::move(waiting_.front());
        waiting_.pop_front();
        found = true;
    }
    if (!found) return nullptr;
    // The record's display still carries the pointers hold() was given, so the view is aimed at
    // the copies.
    shownView_ = shown_.display;
    shownView_.pixels = shown_.pixels.data();
    shownView_.colours = &shown_.colours;
    return &shownView_;
}

std::optional<HeldPictures::Time> HeldPictures::next() const {
    if (waiting_.empty()) return std::nullopt;
    return waiting_.front().due;
}

void HeldPictures::clear() {
    waiting_.clear();
    spare_.clear();
    shown_ = Held{};
    shownView_ = IndexedDisplay{};
    lastVersion_ = 0;
}

}  // namespace pc
