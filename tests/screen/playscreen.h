// A play screen in memory: fake media, the back buffer with its strips, a
// sentinel-filled stand-in for the visible screen and a new game of the
// chosen settings (the game's own set-up), as it stands between frames.
#pragma once

#include "headless.h"
#include "media.h"

#include "game/modes.h"

#include <allegro.h>

#include <memory>

class PlayScreen {
public:
    PlayScreen(int depth, int arenaSizeSetting, bool withBorders, int modeId, int livesSetting);
    ~PlayScreen();
    PlayScreen(const PlayScreen&) = delete;
    PlayScreen& operator=(const PlayScreen&) = delete;

    // Every pixel of the stand-in screen is this colour until something is
    // copied there.
    int sentinel() const { return sentinel_; }
    void fillScreenWithSentinel();
    FakeMedia& media() { return *media_; }

private:
    std::unique_ptr<FakeMedia> media_;
    GameMode mode_{};
    BITMAP* realScreen_ = nullptr;
    int sentinel_ = 0;
};

// The values of the drawing routines' own state, and of the message and the
// frame-rate counter, that a test starts from.
void resetDrawnState();
