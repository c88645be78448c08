// The items' life: ageing, expiry, wandering boxes and new arrivals; the
// power-up timers; the hiscore place and the centre message.
#include "game/items.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/loop.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/records.h"
#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/sound.h"

// Item steps left before placeFood may place food again; set to 5 to 14 after each placement and
// counted down once per updateItems call.
int foodCooldown = 0;
// placeBox acts only when this is exactly 0, and updateItems counts it down only while it is
// positive, so -1 stays -1 and no box ever comes.
int boxCountdown = -1;
int message = 0;
int messageTimer = 0;
bool messageFresh = false;
bool youShown = false;

void showMessage(int id)
{
    message = id;
    messageFresh = true;
    // Holds are in frame ticks and are worn down by frameDelta in updateStatusLine; a lost life is
    // held three times as long (72 against 24).
    messageTimer = id == MSG_LIFE_LOST ? MESSAGE_HOLD_LIFE_LOST : MESSAGE_HOLD;
}

namespace {

// updateTimers calls this on every tick, so food tiles switch back to the offset set as soon as
// dietPillTimer reaches 0.
int foodTile(int value) { return dietPillTimer > 0 ? value : value + TILE_FOOD_OFFSET; }

void expireFood(Item* food)
{
    const int x = food->x, y = food->y;
    Cell& cell = arena[x][y];
    // With no free cell the food only vanishes. Otherwise r is 0..99: 0..39 (40%) leaves a blue
    // wall; in Deluxe 40..69 (30%) leaves a mushroom, a surprise one when the second draw is
    // 0..34; anything else empties the cell.
    if (freeCells < 1) {
        cell.tile = TILE_NONE;
    } else {
        const int r = rand() % 100;
        if (r <= 39) {
            putItemAt(x, y, ItemKind::BlueWall, -1, TILE_BLUE_WALL);
            if (isDeluxeMode())
                ++wallCount;
            playSound(SFX_WALL_CREATED, panAt(x));
        } else if (isDeluxeMode() && r <= 69) {
            cell.tile = rand() % 100 <= 34 ? TILE_SURPRISE_MUSHROOM : TILE_POISON_MUSHROOM;
            ++mushroomCount;
            // A mushroom now fills a cell that was counted free; the count is only rebuilt by
            // countFreeCells on the next logic tick.
            --freeCells;
            playSound(SFX_FOOD_TO_MUSHROOM, panAt(x));
        } else {
            cell.tile = TILE_NONE;
        }
    }
    cell.dirty = 1;
    // Leaves the cell's link alone when a wall has just taken the cell.
    removeItem(food);
    --foodCount;
}

// Called by updateItems when an item's lifetime counts down to 0.
void expire(Item* item)
{
    switch (item->kind) {
    case ItemKind::Food:
    case ItemKind::Megafood: expireFood(item); break;
    case ItemKind::WallSeed:
        // A seed starts at value 1 with lifetime 15 and gains one value at each expiry. It stays a
        // seed until an expiry finds it at 9, so nine expiries (9 × 15 = 135 item steps) make it a
        // grey wall. Lifetime -1 then stops updateItems from ageing it.
        if (item->value >= 9) {
            item->kind = ItemKind::GreyWall;
            item->lifetime = -1;
            arena[item->x][item->y].tile = TILE_GREY_WALL;
            --seedCount;
            ++wallCount;
            playSound(SFX_WALL_CREATED, panAt(item->x));
        } else {
            ++item->value;
            item->lifetime = 15;
            arena[item->x][item->y].tile = TILE_WALL_SEED_BASE + item->value;
            playSound(SFX_WALL_SEED_GROWS, panAt(item->x));
        }
        arena[item->x][item->y].dirty = 1;
        break;
    case ItemKind::MushroomGenerator:
        // The generator never expires: each expiry renews it for 50 steps and drops one poison
        // mushroom on a random free cell if there is one.
        item->lifetime = 50;
        if (freeCells > 0) {
            int x, y;
            if (randomFreeCell(x, y)) {
                setCellTile(x, y, TILE_POISON_MUSHROOM);
                ++mushroomCount;
                --freeCells;
                playSound(SFX_POISON_DROPPED, panAt(x));
            }
        }
        break;
    default:
        // Every other kind, wandering and still boxes included, is cleared from its cell and
        // freed.
        setCellTile(item->x, item->y, TILE_NONE);
        removeItem(item);
        break;
    }
}

bool isOpen(const Item* box, Direction d)
{
    int x = box->x, y = box->y;
    stepCell(x, y, d);
    return arena[x][y].tile == TILE_NONE;
}

void moveBox(Item* box)
{
    // A new heading is drawn when there is none, when the current one is blocked, or by a 10%
    // chance. The turn loop starts at a random direction d, then tests the other three in one
    // random sense of rotation. It stops at the first open one, or falls back to d untested.
    if (!isDirection(box->wander) || !isOpen(box, box->wander) || rand() % 100 <= 9) {
        const Direction d = rand() % 4 + 1;
        const bool turnRight = rand() % 2 == 0;
        Direction t = d;
        do {
            t = turnRight ? turnedRight(t) : turnedLeft(t);
        } while (t != d && !isOpen(box, t));
        box->wander = t;
    }
    // All four ways may be shut; then the box stays put this step.
    if (!isOpen(box, box->wander))
        return;
    setCellTile(box->x, box->y, TILE_NONE);
    // The cell's item link follows the box so the two never point at different cells.
    arena[box->x][box->y].item = nullptr;
    stepCell(box->x, box->y, box->wander);
    arena[box->x][box->y].item = box;
    setCellTile(box->x, box->y, TILE_BOX_WANDERING);
    playSound(SFX_BOX_MOVES, panAt(box->x));
}

// True when food was placed.
bool placeFood()
{
    const bool ultraBasic = gameModeId() == MODE_ULTRABASIC;
    // Ultrabasic allows one food at a time; the other modes allow several, limited by the cooldown
    // and the chance table.
    if (foodCooldown != 0 || !(foodCount == 0 || !ultraBasic))
        return false;
    // The chance comes from foodChance, indexed by the food count clamped to 0..3.
    if (!(rand() % 100 < foodChance[std::min(std::max(foodCount, 0), 3)]))
        return false;
    // Kind, lifetime and tile follow from the draws after the cell's.
    Item* food = putItemOnFreeCell(ItemKind::Food, -1, TILE_NONE);
    if (!food)
        return false;
    const int x = food->x, y = food->y;
    if (ultraBasic) {
        food->lifetime = -1;
    } else {
        // sign is 1, 0 or -1, so lifetime is 85 ± 0..15, that is 70..100; for example sign -1 with
        // a draw of 12 gives 73.
        const int sign = 1 - rand() % 3;
        food->lifetime = 85 + sign * (rand() % 16);
    }
    // In Deluxe a 3% draw gives megafood worth 15..25; otherwise food is worth 1..9.
    if (isDeluxeMode() && rand() % 100 <= 2) {
        food->kind = ItemKind::Megafood;
        food->value = rand() % 11 + 15;
        arena[x][y].tile = TILE_MEGAFOOD;
    } else {
        food->value = rand() % 9 + 1;
        arena[x][y].tile = foodTile(food->value);
    }
    arena[x][y].dirty = 1;
    ++foodCount;
    foodCooldown = rand() % 10 + 5;
    playSound(SFX_FOOD_PLACED, panAt(x));
    return true;
}

void placeBox()
{
    // Once the countdown is 0, each call has a 15% chance; a miss keeps it at 0, so the next call
    // tries again.
    if (boxCountdown != 0 || !(rand() % 100 <= 14))
        return;
    // Boxes live 70 item steps. Outside Deluxe they stay Coin.
    Item* box = putItemOnFreeCell(ItemKind::Coin, 70, TILE_NONE);
    if (!box)
        return;
    const int x = box->x, y = box->y;
    if (gameModeId() == MODE_DELUXE) {
        int kind;
        do {
            // Kinds 0..6 are redrawn while a shield box would go past MAX_SHIELDS, a bomb part
            // past a full bomb, or reverse power is already held.
            kind = rand() % 7;
        } while ((kind == ItemKind::Shield && shields >= MAX_SHIELDS) ||
                 (kind == ItemKind::BombPart && bombParts >= BOMB_PARTS) ||
                 (kind == ItemKind::ReversePower && reversePower == 1));
        box->kind = kind;
    }
    // 7% are still boxes; wander 0 keeps updateItems from ever moving them.
    if (rand() % 100 <= 6) {
        arena[x][y].tile = TILE_BOX_STILL;
        box->wander = 0;
        playSound(SFX_STILL_BOX_PLACED, panAt(x));
    } else {
        arena[x][y].tile = TILE_BOX_WANDERING;
        box->wander = rand() % 4 + 1;
        playSound(SFX_WANDERING_BOX_PLACED, panAt(x));
    }
    arena[x][y].dirty = 1;
    // The next box may come 85..184 item steps later.
    boxCountdown = rand() % 100 + 85;
}

void growWallsAndMushrooms()
{
    // A seed has a 1% chance per call, and only when there are more than three walls and fewer
    // than two seeds.
    if (wallCount > 3 && seedCount < 2) {
        if (rand() % 100 == 0 && freeCells > 0) {
            if (Item* seed = putItemOnFreeCell(ItemKind::WallSeed, 15, TILE_WALL_SEED_FIRST)) {
                seed->value = 1;
                ++seedCount;
                playSound(SFX_WALL_SEED_PLACED, panAt(seed->x));
            }
        }
    }
    if (!generatorActive && freeCells > 0) {
        if (mushroomCount > 9 && rand() % 100 == 0) {
            if (Item* generator = putItemOnFreeCell(ItemKind::MushroomGenerator, 50, TILE_MUSHROOM_GENERATOR)) {
                // value 40 is stored but not read here; expire uses lifetime alone.
                generator->value = 40;
                generatorActive = true;
                showMessage(MSG_NEW_GENERATOR);
                playSound(SFX_GENERATOR_PLACED, panAt(generator->x));
            }
        }
    } else if (mushroomCount < 10) {
        for (Item* item = items; item; item = item->next) {
            if (item->kind == ItemKind::MushroomGenerator) {
                setCellTile(item->x, item->y, TILE_NONE);
                playSound(SFX_GENERATOR_GONE, panAt(item->x));
                removeItem(item);
                break;
            }
        }
        generatorActive = false;
    }
}

}  // namespace

// Items with lifetime 0 or below, such as grey walls, are neither aged nor moved. A wandering box
// that does not expire moves with a 25% chance. runLogicTick calls this on every eighth tick.
void updateItems()
{
    // The successor is taken before an item is handled: expiry removes it.
    for (Item* item = items; item;) {
        Item* next = item->next;
        if (item->lifetime > 0) {
            --item->lifetime;
            if (item->lifetime == 0)
                expire(item);
            else if (item->wander != 0 && rand() % 100 <= 24)
                moveBox(item);
        }
        item = next;
    }

    if (foodCooldown > 0)
        --foodCooldown;
    if (boxCountdown > 0)
        --boxCountdown;

    if (freeCells > 0) {
        // Food has priority: a box is tried only on a step that placed no food.
        if (!placeFood())
            placeBox();
    }

    if (isDeluxeMode())
        growWallsAndMushrooms();
}

void updateTimers()
{
    if (dietPillTimer > 0)
        --dietPillTimer;
    // Timers set to -1 count as inactive. Each sound plays once, on the decrement that reaches 0.
    if (antidoteTimer > 0 && --antidoteTimer == 0)
        playSound(SFX_PROTECTION_ENDS, PAN_CENTRE);
    // Invulnerability is paused while the snake is dying.
    if (invulnerableTimer > 0 && !dying && --invulnerableTimer == 0)
        playSound(SFX_PROTECTION_ENDS, PAN_CENTRE);
    if (poisonTimer > 0 && --poisonTimer == 0)
        playSound(SFX_POISON_ENDS, PAN_CENTRE);
    if (multiplierTimer > 0 && --multiplierTimer == 0)
        multiplier = 1;

    // next is read first because a finished explosion frees its item.
    for (Item* item = items; item;) {
        Item* next = item->next;
        if (item->kind == ItemKind::Food) {
            setCellTile(item->x, item->y, foodTile(item->value));
        } else if (item->kind == ItemKind::ExplodingWall) {
            // An exploding wall's value doubles as its tile index and advances one tile per tick
            // until it passes TILE_EXPLOSION_LAST.
            ++item->value;
            if (item->value <= TILE_EXPLOSION_LAST) {
                setCellTile(item->x, item->y, item->value);
            } else {
                setCellTile(item->x, item->y, TILE_NONE);
                removeItem(item);
            }
        }
        item = next;
    }
}

bool settleHiscorePlace()
{
    // hiscorePlace is the row the score would take. HISCORE_ROWS means below the list, and 0 is
    // the top.
    if (hiscorePlace <= 0 || !currentHiscoreList)
        return false;
    const int before = hiscorePlace;
    const uint32_t points = score.load();
    // Only a strictly higher score passes an entry. For example, place 5 with 1200 points against
    // 1000 in row 4 and 1500 in row 3 stops at 4.
    while (hiscorePlace > 0 && points > currentHiscoreList->entries[hiscorePlace - 1].score)
        --hiscorePlace;
    return hiscorePlace != before;
}

// Entries 0 and 255 are never touched, neither here nor by the fade.
void restoreMessageColours()
{
    // Only green and blue fade; the red stays as fillTextPalettes left it.
    for (int i = 1; i <= 254; ++i) {
        messagePalette[i].g = cyanPalette[i].g;
        messagePalette[i].b = cyanPalette[i].b;
    }
}

void updateStatusLine()
{
    if (settleHiscorePlace()) {
        // Reaching the top plays its own sound; other gains play the passed sound.
        playSound(hiscorePlace == 0 ? SFX_FIRST_PLACE : SFX_HISCORE_PASSED, PAN_CENTRE);
        showMessage(MSG_NEW_PLACE);
    }

    if (message == 0)
        return;
    if (messageFresh) {
        restoreMessageColours();
        messageFresh = false;
    }
    if (messageTimer != 0)
        messageTimer = std::max(messageTimer - frameDelta, 0);
    // After the hold, green and blue drop by frameDelta on each call, for example 200 to 197 at
    // delta 3. Blue fades only while green is above 0. The message goes back to the clock once
    // entry 254's green has reached 0.
    if (messageTimer == 0) {
        if (messagePalette[254].g == 0) {
            message = 0;
        } else {
            for (int i = 1; i <= 254; ++i) {
                RGB& entry = messagePalette[i];
                if (entry.g != 0) {
                    entry.g = static_cast<unsigned char>(std::max(entry.g - frameDelta, 0));
                    entry.b = static_cast<unsigned char>(std::max(entry.b - frameDelta, 0));
                }
            }
        }
    }
}
