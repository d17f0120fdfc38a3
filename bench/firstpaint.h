// The hook of the benchmark builds: notices the first paint of the main window.
#pragma once

class wxWindow;

// Runs once, from the event loop, right after the first paint of the main window's content (the
// window the program draws in, not the frame's bars, nor a dialog) has been handled. Each benchmark
// executable defines it.
void AfterFirstPaint(wxWindow* painted);
