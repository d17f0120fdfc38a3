// Runs a dialog in its real modal loop as a user meets it, paced by the loop's events only.
#pragma once

#include <functional>

class wxDialog;

// Shows the dialog modally. Once it has been painted and its loop has gone idle, whileShown runs
// (what the user does while it stands, may be empty); once the loop has gone idle again after that,
// answer ends the dialog. A dialog deleted while it stands ends its loop itself.
void RunModally(wxDialog& dialog, std::function<void()> whileShown, std::function<void(wxDialog&)> answer);

// Runs then() once the toolkit's loop has nothing else left to do: every event, paint and piece of
// the toolkit's own queued work that was waiting, a window manager's close request among them, has
// run by then.
void WhenTheLoopIsIdle(std::function<void()> then);
