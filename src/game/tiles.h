// The tile codes: index of the object of spritesdat that an arena cell shows.
// Cell::tile holds one of these, or TILE_NONE for a free cell.
#pragma once

// A free cell.
constexpr int TILE_NONE = -1;

constexpr int TILE_CANDY_CANE = 0;

// Food of value 1-9 while a diet pill runs: tile = value.
constexpr int TILE_DIET_FOOD_FIRST = 1;
constexpr int TILE_DIET_FOOD_LAST = 9;

// The 75 frames of an exploding wall, from whole to gone.
constexpr int TILE_EXPLOSION_FIRST = 10;
constexpr int TILE_EXPLOSION_LAST = 84;
constexpr int TILE_EXPLOSION_FRAMES = TILE_EXPLOSION_LAST - TILE_EXPLOSION_FIRST + 1;

// Food of value 1-9: tile = value + TILE_FOOD_OFFSET.
constexpr int TILE_FOOD_OFFSET = 84;
constexpr int TILE_FOOD_FIRST = 85;
constexpr int TILE_FOOD_LAST = 93;

// Every box looks alike: its contents stay a surprise.
constexpr int TILE_BOX_WANDERING = 94;
constexpr int TILE_BOX_STILL = 95;

// Each head and body group holds frames 0-7; frame 7 is the whole piece.
constexpr int TILE_FRAMES_PER_GROUP = 8;
constexpr int TILE_LAST_FRAME = 7;

// Head groups (first frame). A tail end shows a head group too.
constexpr int TILE_HEAD_UP = 96;
constexpr int TILE_HEAD_RIGHT = 104;
constexpr int TILE_HEAD_LEFT = 112;
constexpr int TILE_HEAD_DOWN = 120;

// Body groups (first frame), named by the segment's dirIn then dirOut.
constexpr int TILE_BODY_FIRST = 128;
constexpr int TILE_BODY_DOWN_LEFT = 128;
constexpr int TILE_BODY_DOWN_RIGHT = 136;
constexpr int TILE_BODY_DOWN_UP = 144;
constexpr int TILE_BODY_LEFT_DOWN = 152;
constexpr int TILE_BODY_LEFT_RIGHT = 160;
constexpr int TILE_BODY_LEFT_UP = 168;
constexpr int TILE_BODY_RIGHT_DOWN = 176;
constexpr int TILE_BODY_RIGHT_LEFT = 184;
constexpr int TILE_BODY_RIGHT_UP = 192;
constexpr int TILE_BODY_UP_DOWN = 200;
constexpr int TILE_BODY_UP_LEFT = 208;
constexpr int TILE_BODY_UP_RIGHT = 216;
constexpr int TILE_BODY_LAST = 223;

constexpr int TILE_MEGAFOOD = 224;
constexpr int TILE_MUSHROOM_GENERATOR = 225;
constexpr int TILE_SURPRISE_MUSHROOM = 226;
constexpr int TILE_POISON_MUSHROOM = 227;

// Wall seed of stage s (1-9): tile = TILE_WALL_SEED_BASE + s.
constexpr int TILE_WALL_SEED_BASE = 227;
constexpr int TILE_WALL_SEED_FIRST = 228;
constexpr int TILE_WALL_SEED_LAST = 236;

constexpr int TILE_GREY_WALL = 237;
// The blue wall also rings a bordered arena and frames the hiscore screens.
constexpr int TILE_BLUE_WALL = 238;

// Number of objects in spritesdat.
constexpr int TILE_COUNT = 239;
