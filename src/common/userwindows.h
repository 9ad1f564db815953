#pragma once

class QDialog;

// The windows that hold one user's work beside the main window: the request windows, the pharmacy and
// central-supply request windows and the list of in-patient cash receipts. A user's right opened them and
// what is typed there is that user's, so they close when another user takes the session over at the lock
// (the new user opens them again through their own rights).
namespace userwindows {

// Makes `window` one of them; each such window adds itself once, when it is built.
void add(QDialog* window);

// Closes those of them that are open, as their Close button does: what was typed and not saved is left.
void closeAll();

} // namespace userwindows
