// The items' life on the arena, the power-up timers and the status line's
// place and message.
#pragma once

extern int foodCooldown;  // cell steps before food may come again
extern int boxCountdown;  // cell steps until a box may come; -1 never

// The centre message: 0 the play clock, else its id (1-23).
extern int message;
extern int messageTimer;   // hold time left in frame ticks
extern bool messageFresh;  // just set; its colours are restored before the hold
// "You!" has been drawn in place of the score to beat.
extern bool youShown;

// The message ids.
constexpr int MSG_CLOCK = 0;
constexpr int MSG_NEW_PLACE = 1;
constexpr int MSG_PAUSE = 2;
constexpr int MSG_DIET_PILL = 3;
constexpr int MSG_BOMB_PART = 4;
constexpr int MSG_BOMB_ASSEMBLED = 5;
constexpr int MSG_POISONED = 6;
constexpr int MSG_SURPRISE_WALLS = 7;
constexpr int MSG_CANDY_CANES = 8;
constexpr int MSG_ANTIDOTE = 9;
constexpr int MSG_SHIELD = 10;
constexpr int MSG_TAIL_BITE = 11;
constexpr int MSG_MEGAFOOD = 12;
constexpr int MSG_REVERSE_POWER = 13;
constexpr int MSG_DOUBLER = 14;
constexpr int MSG_NEW_GENERATOR = 15;
constexpr int MSG_MUSHROOM_BURST = 16;
constexpr int MSG_FPS_ON = 19;
constexpr int MSG_FPS_OFF = 20;
constexpr int MSG_LIFE_LOST = 21;
constexpr int MSG_LIFE_BOUGHT = 22;
constexpr int MSG_TRIPLER = 23;

constexpr int MESSAGE_HOLD = 24;
constexpr int MESSAGE_HOLD_LIFE_LOST = 72;

void updateItems();
void updateTimers();
void updateStatusLine();
// Moves hiscorePlace up past every entry the score beats; true when it moved.
bool settleHiscorePlace();

// message = id, messageFresh, messageTimer = its hold time.
void showMessage(int id);
// The message colours back at full strength, before a message is held.
void restoreMessageColours();
