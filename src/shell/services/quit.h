#pragma once
// The one way out: frame counter stopped, text mode with the closing text screen, sound kit
// closed, exit code 0.
[[noreturn]] void quitDemo();
