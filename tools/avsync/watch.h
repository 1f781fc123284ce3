#pragma once
// What the sync probe measures besides running its flashes and clicks. Natively
// (native_watch.cpp): the output's fills and, with a recorder command, what the sound server
// played. On the page (page_watch.cpp) the page notes flashes and clicks itself (web/page.js).
namespace avsync {

void watchOutput();                       // before the kit opens its output
void startRecorder(const char* command);  // null: none
bool outputPulling();                     // the output asks for sound at its rate
void stopAndReport();                     // after the kit closed

}  // namespace avsync
