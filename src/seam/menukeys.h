#pragma once
// The key-wait seam: what comes between two polls of a wait for keys. The
// menus and the play both wait on keys, so the seam lies below both; tests
// replace it to script the key array between polls.

// The rest between two polls of every menu wait: one millisecond.
void menuRest();
// What comes between two polls of a wait that must not rest (the pause's,
// and the game's wait for its next tick): nothing. A seam beside
// `menuRest`, for the same scripts.
void menuPoll();
