// Fixed object indices of the game's datafiles. The game takes every object by
// index and never by type, so the media maker writes them at exactly these.
// The tiles of spritesdat are in game/tiles.h.
#pragma once

// sprites2dat: the item-bar icons and the edge overlay of a borderless arena.
constexpr int ICON_ANTIDOTE = 0;
constexpr int ICON_INVULNERABILITY = 1;
constexpr int ICON_POISON = 2;
constexpr int ICON_COIN = 3;
constexpr int ICON_BOMB_PART = 4;
constexpr int ICON_SNAKE_LENGTH = 5;
constexpr int ICON_EXTRA_LIFE = 6;
constexpr int ICON_MULTIPLIER_2 = 7;
constexpr int ICON_MULTIPLIER_3 = 8;
constexpr int ICON_REVERSE_POWER = 9;
// The translucent edge overlay, drawn with the multiply blender: its four
// sides and four corners.
constexpr int EDGE_BOTTOM = 10;
constexpr int EDGE_BOTTOM_LEFT = 11;
constexpr int EDGE_BOTTOM_RIGHT = 12;
constexpr int EDGE_LEFT = 13;
constexpr int EDGE_RIGHT = 14;
constexpr int EDGE_TOP = 15;
constexpr int EDGE_TOP_LEFT = 16;
constexpr int EDGE_TOP_RIGHT = 17;
constexpr int EDGE_FIRST = 10;
constexpr int EDGE_LAST = 17;
constexpr int ICON_SHIELD = 18;
constexpr int SPRITES2_COUNT = 19;

// texturesdat: five backgrounds behind the arena, then the hall of fame's.
constexpr int TEXTURE_BACKGROUND_FIRST = 0;
constexpr int TEXTURE_BACKGROUND_COUNT = 5;
constexpr int TEXTURE_HALL_OF_FAME = 5;
constexpr int TEXTURES_COUNT = 6;

// fontdat: three colour fonts and their palette.
constexpr int FONT_LARGE = 0;
constexpr int FONT_TITLE = 1;
constexpr int FONT_TEXT = 2;
constexpr int FONT_PALETTE = 3;
constexpr int FONTS_COUNT = 4;

// sfxdat: object i is sound number i.
constexpr int SFX_REFUSED = 0;            // a shop, Reverse or Detonate key refused
constexpr int SFX_HISCORE_PASSED = 1;     // the score passes another hall-of-fame entry
constexpr int SFX_FIRST_PLACE = 2;        // the score reaches the first place
constexpr int SFX_EXTRA_LIFE = 3;         // an extra life is bought
constexpr int SFX_BUMP = 4;               // a wall passed or eaten; a change or key refused
constexpr int SFX_CHANGE = 5;             // a candy cane eaten; a menu value changed; a key accepted
constexpr int SFX_COIN = 6;               // a coin collected
constexpr int SFX_MEGAFOOD = 7;           // a megafood eaten
constexpr int SFX_GENERATOR_SAFE = 8;     // a mushroom generator eaten without harm
constexpr int SFX_GENERATOR_SPREAD = 9;   // a mushroom generator eaten: its mushrooms spread
constexpr int SFX_MUSHROOM_NOTHING = 10;  // a mushroom eaten without effect
constexpr int SFX_SHRINK = 11;            // food eaten under a diet pill
constexpr int SFX_WALL_SEED = 12;         // a wall seed eaten
constexpr int SFX_TAIL_BITE = 13;         // the head bites the tail (Deluxe modes)
constexpr int SFX_EAT = 14;               // food eaten; arena-full bonus; Up or Down in a menu
constexpr int SFX_PROTECTION_ENDS = 15;   // antidote or invulnerability runs out
constexpr int SFX_POISON_ENDS = 16;       // the poison wears off
constexpr int SFX_EXPLOSION = 17;         // walls start to explode
constexpr int SFX_GAME_OVER = 18;         // the game-over curtain begins
constexpr int SFX_POISON_DROPPED = 19;    // a dying generator drops a poison mushroom
constexpr int SFX_CANDY_CANES = 20;       // candy canes placed; the "New Hiscore!" box
constexpr int SFX_TYPE = 21;              // a character typed or erased
constexpr int SFX_UNUSED = 22;            // present, never played
constexpr int SFX_LIFE_LOST = 23;         // a life is lost
constexpr int SFX_SELECT = 24;            // pause; Enter or Esc in menus; text entry done
constexpr int SFX_BOX_MOVES = 25;         // a wandering box moves
constexpr int SFX_POISONED = 26;          // a poison mushroom poisons the snake
constexpr int SFX_ANTIDOTE = 27;          // an antidote eaten or bought
constexpr int SFX_DIET_PILL = 28;         // a diet pill eaten or bought
constexpr int SFX_BOMB_PART = 29;         // a bomb part collected
constexpr int SFX_MULTIPLIER = 30;        // a multiplier eaten or bought
constexpr int SFX_REVERSE_POWER = 31;     // reverse power collected
constexpr int SFX_SHIELD = 32;            // a shield collected
constexpr int SFX_GENERATOR_GONE = 33;    // the generator disappears
constexpr int SFX_REVERSE = 34;           // the snake reverses
constexpr int SFX_FOOD_PLACED = 35;       // food or megafood placed
constexpr int SFX_WANDERING_BOX_PLACED = 36;
constexpr int SFX_STILL_BOX_PLACED = 37;
constexpr int SFX_GENERATOR_PLACED = 38;
constexpr int SFX_FOOD_TO_MUSHROOM = 39;  // expired food turns into a mushroom
constexpr int SFX_WALL_SEED_PLACED = 40;
constexpr int SFX_GAME_START = 41;  // a game starts; the snake reappears
constexpr int SFX_WALL_SEED_GROWS = 42;
constexpr int SFX_WALL_CREATED = 43;  // a blue or grey wall appears
constexpr int SFX_COUNT = 44;
