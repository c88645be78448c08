// The snake: one eighth of a cell per logic tick, and what its head meets.
#include "game/movement.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "game/input.h"
#include "game/items.h"
#include "game/loop.h"
#include "game/modes.h"
#include "main/datafiles.h"
#include "main/sound.h"

// Moves the snake one eighth of a cell per logic tick and settles what its head meets. moveSnake
// pushes a new head segment only on phase 0 of a cell. meetCell sends the new cell to eatItem,
// eatMushroom, tailBite or loseLife. On phase 7 the tail segment goes unless growth is pending. A
// lost life sets dying: the tail retracts to START_LENGTH, and then respawn puts the snake back in
// the middle. The power-up timers, the score and the arena's item, food, wall, seed and mushroom
// counters are shared with the item code, and each branch here keeps them in step with the cells
// it changes.
Direction direction = DIR_LEFT;
Direction nextDirection = DIR_LEFT;
int subStep = 0;
int pendingGrowth = 0;
bool dying = false;
int extraLives = 0;
std::atomic<int> multiplier{1};
float growthFactor = 1.0f;
int dietPillTimer = 0;
int antidoteTimer = -1;
int invulnerableTimer = -1;
int poisonTimer = -1;
int multiplierTimer = -1;
int shields = 0;
int bombParts = 0;
int reversePower = 0;
int cash = 0;
int messagePoints = 0;

bool isProtected() { return antidoteTimer > 0 || invulnerableTimer > 0; }

bool isInvulnerable() { return invulnerableTimer > 0; }

int growthOf(int value)
{
    // Truncation goes toward zero. Value 3 at factor 1.5 gives 4, and value -3 gives -4.
    if (multiplierTimer > 0)
        return static_cast<int>(value * growthFactor);
    return value;
}

void addScore(long points) { score.fetch_add(static_cast<unsigned int>(points)); }

// Pans as column 0 when there is no head.
void playSoundAtHead(int sound) { playSound(sound, panAt(snakeHead ? snakeHead->x : 0)); }

namespace {

// Only the picture and the redraw flag change; the cell's item link is not touched.
void showTile(int x, int y, int tile)
{
    Cell& cell = arena[x][y];
    // A frame rule that names no piece leaves the cell's picture alone.
    if (tile >= 0)
        cell.tile = tile;
    cell.dirty = 1;
}

// The tail segment goes and the one before it becomes the tail. Its cell is
// freed only when no other segment stands in it: after a tail bite the head
// shares the old tail's cell.
void removeTailSegment()
{
    Segment* tail = snakeTail;
    Segment* before = tail->prev;
    // A one-segment chain is left as it is.
    if (!before)
        return;
    const bool shared = tail->x == snakeHead->x && tail->y == snakeHead->y;
    if (shared)
        arena[tail->x][tail->y].dirty = 1;
    else
        setCellTile(tail->x, tail->y, TILE_NONE);
    before->next = nullptr;
    snakeTail = before;
    delete tail;
}

// pendingGrowth runs up to zero, but segments are removed only while the snake is longer than
// START_LENGTH. Any shrink beyond that is dropped. Example: length 7 and pendingGrowth -4 remove
// two segments, and the snake ends at length 5 with pendingGrowth 0.
void shrinkAtOnce()
{
    while (pendingGrowth < 0) {
        if (snakeLength > START_LENGTH) {
            removeTailSegment();
            --snakeLength;
        }
        ++pendingGrowth;
    }
}

void mushroomBurst()
{
    if (freeCells <= 0)
        return;
    // Between 3 and 6 mushrooms, but never more than the free cells.
    int n = std::min(rand() % 4 + 3, freeCells);
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (!randomFreeCell(x, y))
            break;
        // A roll of 0-34, 35 in 100, gives a surprise mushroom; otherwise a poison one.
        setCellTile(x, y, rand() % 100 <= 34 ? TILE_SURPRISE_MUSHROOM : TILE_POISON_MUSHROOM);
        ++mushroomCount;
        --freeCells;
    }
}

// False when that was the last life.
bool loseLife()
{
    // With no extra life left, the head pushed this tick stays where it is and false ends the
    // game.
    if (extraLives == 0)
        return false;
    --extraLives;
    // The head steps back into the cell it came from; whatever the cell it
    // tried to enter holds stays there.
    Segment* newHead = snakeHead;
    snakeHead = newHead->next;
    snakeHead->prev = nullptr;
    delete newHead;
    pendingGrowth = 0;
    dying = true;
    showMessage(MSG_LIFE_LOST);
    playSound(SFX_LIFE_LOST, PAN_CENTRE);
    return true;
}

void decrementWallCount()
{
    if (wallCount > 0)
        --wallCount;
}

// The head entered a cell with an item. False when the game is over.
bool eatItem(Item* item)
{
    // The multiplier is read once, so every award of this call uses the value from before a
    // Multiplier item rolls a new one.
    const int mult = multiplier;
    switch (item->kind) {
    case ItemKind::DietPill:
        dietPillTimer = POWER_UP_TICKS;
        playSoundAtHead(SFX_DIET_PILL);
        showMessage(MSG_DIET_PILL);
        break;
    case ItemKind::BombPart:
        ++bombParts;
        playSoundAtHead(SFX_BOMB_PART);
        showMessage(bombParts == BOMB_PARTS ? MSG_BOMB_ASSEMBLED : MSG_BOMB_PART);
        break;
    case ItemKind::CandySurprise: spawnCandyCanes(snakeHead->x); break;
    case ItemKind::Antidote:
        // While invulnerable, an antidote turns into candy canes instead. Otherwise it ends any
        // poison and any invulnerability.
        if (!isInvulnerable()) {
            antidoteTimer = POWER_UP_TICKS;
            invulnerableTimer = -1;
            poisonTimer = -1;
            playSoundAtHead(SFX_ANTIDOTE);
            showMessage(MSG_ANTIDOTE);
        } else {
            spawnCandyCanes(snakeHead->x);
        }
        break;
    case ItemKind::Shield:
        ++shields;
        playSoundAtHead(SFX_SHIELD);
        showMessage(MSG_SHIELD);
        break;
    case ItemKind::ReversePower:
        reversePower = 1;
        playSoundAtHead(SFX_REVERSE_POWER);
        showMessage(MSG_REVERSE_POWER);
        break;
    case ItemKind::Multiplier:
        multiplierTimer = POWER_UP_TICKS;
        rollMultiplier();
        playSoundAtHead(SFX_MULTIPLIER);
        break;
    case ItemKind::Food:
        --foodCount;
        // Under a diet pill, food shrinks the snake at once by its (multiplied) value instead of
        // growing it. The points are the same either way: value 3 at multiplier 2 scores 10 × 3 ×
        // 2 = 60.
        if (dietPillTimer < 1) {
            pendingGrowth += growthOf(item->value);
            playSoundAtHead(SFX_EAT);
        } else {
            pendingGrowth += growthOf(-item->value);
            shrinkAtOnce();
            playSoundAtHead(SFX_SHRINK);
        }
        addScore(10L * item->value * mult);
        break;
    case ItemKind::CandyCane:
        addScore(50L * mult);
        ++pendingGrowth;
        removeItem(item);
        playSoundAtHead(SFX_CHANGE);
        // Candy canes, wall seeds and generators remove their item themselves and return, so the
        // common removeItem at the end never runs twice for them.
        return true;
    case ItemKind::BlueWall:
        // A blue wall is absorbed, in this order, by invulnerability, then a shield in Deluxe,
        // then a coin in Deluxe Cash. Only when none applies is a life lost. An absorbed wall is
        // removed, and wallCount drops with it.
        if (isInvulnerable()) {
            playSoundAtHead(SFX_BUMP);
        } else if (gameModeId() == MODE_DELUXE && shields > 0) {
            --shields;
            playSoundAtHead(SFX_BUMP);
        } else if (gameModeId() == MODE_DELUXE_CASH && cash > 0) {
            --cash;
            playSoundAtHead(SFX_BUMP);
        } else {
            return loseLife();
        }
        decrementWallCount();
        break;
    case ItemKind::GreyWall:
        // Only invulnerability gets through a grey wall; shields and cash do not count.
        if (!isInvulnerable())
            return loseLife();
        playSoundAtHead(SFX_BUMP);
        decrementWallCount();
        break;
    case ItemKind::ExplodingWall:
        if (!isInvulnerable())
            return loseLife();
        break;
    case ItemKind::Megafood:
        --foodCount;
        pendingGrowth += growthOf(item->value);
        playSoundAtHead(SFX_MEGAFOOD);
        // Kept for the megafood message as well as added to the score.
        messagePoints = 10 * item->value * mult;
        addScore(messagePoints);
        showMessage(MSG_MEGAFOOD);
        break;
    case ItemKind::WallSeed:
        pendingGrowth += growthOf(item->value);
        playSoundAtHead(SFX_WALL_SEED);
        removeItem(item);
        --seedCount;
        return true;
    case ItemKind::MushroomGenerator:
        // A generator scores its value times the multiplier, without the tenfold of food.
        addScore(static_cast<long>(item->value) * mult);
        ++pendingGrowth;
        // Protection or a full arena makes the generator harmless; it still gives points and one
        // segment of growth.
        if (!isProtected() && freeCells > 0) {
            mushroomBurst();
            showMessage(MSG_MUSHROOM_BURST);
            playSoundAtHead(SFX_GENERATOR_SPREAD);
        } else {
            playSoundAtHead(SFX_GENERATOR_SAFE);
        }
        removeItem(item);
        generatorActive = false;
        return true;
    case ItemKind::Coin:
        // With the purse at MAX_CASH, a coin turns into candy canes instead.
        if (cash > MAX_CASH - 1) {
            spawnCandyCanes(snakeHead->x);
        } else {
            ++cash;
            playSoundAtHead(SFX_COIN);
        }
        break;
    default: break;
    }
    removeItem(item);
    return true;
}

void eatMushroom(int tile)
{
    const int mult = multiplier;
    if (tile == TILE_POISON_MUSHROOM) {
        // Already poisoned scores 20, protected 10, and otherwise 30, each times the multiplier.
        // The poison check comes first.
        addScore(static_cast<long>(mult) * (poisonTimer > 0 ? 20 : isProtected() ? 10 : 30));
        // A roll of 0-74, 75 in 100, poisons an unprotected snake. Poison cancels a running
        // antidote.
        if (rand() % 100 <= 74 && !isProtected()) {
            antidoteTimer = -1;
            poisonTimer = POWER_UP_TICKS;
            playSoundAtHead(SFX_POISONED);
            showMessage(MSG_POISONED);
        } else {
            playSoundAtHead(SFX_MUSHROOM_NOTHING);
        }
    } else {
        addScore(static_cast<long>(mult) * (isProtected() ? 10 : 30));
        // Needs at least two free cells. wallCount rises only for the walls that were actually
        // placed.
        if (rand() % 100 <= 74 && !isProtected() && freeCells > 1) {
            for (int i = 0; i < 2; ++i)
                if (putItemOnFreeCell(ItemKind::BlueWall, -1, TILE_BLUE_WALL))
                    ++wallCount;
            playSoundAtHead(SFX_WALL_CREATED);
            showMessage(MSG_SURPRISE_WALLS);
        } else {
            playSoundAtHead(SFX_MUSHROOM_NOTHING);
        }
    }
    // Every mushroom grows the snake by one segment, whatever it did.
    ++pendingGrowth;
    if (mushroomCount > 0)
        --mushroomCount;
}

void tailBite()
{
    // A tail bite turns every blue wall grey, so shields and cash no longer absorb them.
    for (Item* item = items; item; item = item->next) {
        if (item->kind == ItemKind::BlueWall) {
            item->kind = ItemKind::GreyWall;
            setCellTile(item->x, item->y, TILE_GREY_WALL);
        }
    }
    // Length 12 scores 12 × multiplier and sets pendingGrowth to -6, which leaves 6 segments.
    // Length 8 sets -4, but shrinkAtOnce stops at START_LENGTH 5.
    messagePoints = snakeLength * multiplier;
    addScore(messagePoints);
    pendingGrowth = -(snakeLength / 2);
    shrinkAtOnce();
    mushroomBurst();
    playSoundAtHead(SFX_TAIL_BITE);
    showMessage(MSG_TAIL_BITE);
}

// What the new head's cell holds. False when the game is over.
bool meetCell()
{
    Cell& cell = arena[snakeHead->x][snakeHead->y];
    // An item takes precedence over the cell's tile. An empty cell is harmless, and a mushroom is
    // eaten.
    if (cell.item)
        return eatItem(cell.item);
    if (cell.tile == TILE_NONE)
        return true;
    if (cell.tile == TILE_POISON_MUSHROOM || cell.tile == TILE_SURPRISE_MUSHROOM) {
        eatMushroom(cell.tile);
        return true;
    }
    // Any other occupied cell is the body. Entering the tail's own cell is a tail bite in the two
    // Deluxe modes; everywhere else it costs a life.
    if (snakeHead->x == snakeTail->x && snakeHead->y == snakeTail->y && isDeluxeMode()) {
        tailBite();
        return true;
    }
    return loseLife();
}

// An item or mushroom under a respawning segment goes, and the counters
// follow as if it had been eaten, without points, growth, sound or message.
void clearStartCell(int x, int y)
{
    // The item is removed whatever its kind; only the kinds that have a counter change one.
    Cell& cell = arena[x][y];
    if (Item* item = cell.item) {
        switch (item->kind) {
        case ItemKind::Food:
        case ItemKind::Megafood:
            if (foodCount > 0)
                --foodCount;
            break;
        case ItemKind::BlueWall:
        case ItemKind::GreyWall: decrementWallCount(); break;
        case ItemKind::WallSeed:
            if (seedCount > 0)
                --seedCount;
            break;
        case ItemKind::MushroomGenerator: generatorActive = false; break;
        default: break;
        }
        removeItem(item);
    } else if (cell.tile == TILE_POISON_MUSHROOM || cell.tile == TILE_SURPRISE_MUSHROOM) {
        if (mushroomCount > 0)
            --mushroomCount;
    }
}

// Exactly START_LENGTH segments, whatever the chain held.
void trimChainToStartLength()
{
    // An empty chain gets one segment, which the padding below copies.
    if (!snakeHead) {
        snakeHead = snakeTail = new Segment{0, 0, DIR_LEFT, DIR_RIGHT, nullptr, nullptr};
    }
    int count = 1;
    Segment* segment = snakeHead;
    // Walks at most START_LENGTH segments; whatever lies beyond is freed.
    while (segment->next && count < START_LENGTH) {
        segment = segment->next;
        ++count;
    }
    // Free the rest.
    Segment* rest = segment->next;
    segment->next = nullptr;
    while (rest) {
        Segment* next = rest->next;
        delete rest;
        rest = next;
    }
    while (count < START_LENGTH) {
        // Padding segments stand in the last kept segment's cell until placeStartSnake spreads
        // them out.
        Segment* added = new Segment{segment->x, segment->y, DIR_LEFT, DIR_RIGHT, nullptr, segment};
        segment->next = added;
        segment = added;
        ++count;
    }
    snakeTail = segment;
}

void respawn()
{
    // Every cell the snake covers is cleared before any start cell is filled,
    // so that no later clearing can blank a start cell.
    for (Segment* segment = snakeHead; segment; segment = segment->next)
        setCellTile(segment->x, segment->y, TILE_NONE);
    trimChainToStartLength();
    int x = arenaWidth / 2;
    int y = arenaHeight / 2;
    for (int i = 0; i < START_LENGTH; ++i) {
        // Clears the START_LENGTH cells from the middle rightward, the same cells placeStartSnake
        // then fills.
        clearStartCell(x, y);
        stepCell(x, y, DIR_RIGHT);
    }
    placeStartSnake();
    invulnerableTimer = RESPAWN_INVULNERABLE_TICKS;
    antidoteTimer = -1;
    poisonTimer = -1;
    direction = nextDirection = DIR_LEFT;
    // Set to 7 here so that, after this call's tail phase, the wrap at the end of moveSnake brings
    // phase 0 and the next tick takes a cell step.
    subStep = 7;
    playSound(SFX_GAME_START, PAN_CENTRE);
}

}  // namespace

void rollMultiplier()
{
    // A roll of 0-66, 67 in 100, gives the doubler.
    if (rand() % 100 <= 66) {
        multiplier = 2;
        growthFactor = 1.5f;
        showMessage(MSG_DOUBLER);
    } else {
        multiplier = 3;
        growthFactor = 2.0f;
        showMessage(MSG_TRIPLER);
    }
}

void placeStartSnake()
{
    trimChainToStartLength();
    int x = arenaWidth / 2;
    int y = arenaHeight / 2;
    int i = 0;
    for (Segment* segment = snakeHead; segment; segment = segment->next, ++i) {
        segment->x = x;
        segment->y = y;
        segment->dirIn = DIR_LEFT;
        segment->dirOut = DIR_RIGHT;
        // The first segment gets the head picture, the last one the tail picture and the rest body
        // pictures, all at their resting frame.
        int tile = groupFrame(TILE_BODY_LEFT_RIGHT, TILE_LAST_FRAME);
        if (i == 0)
            tile = groupFrame(TILE_HEAD_LEFT, TILE_LAST_FRAME);
        else if (!segment->next)
            tile = groupFrame(tailGroup(DIR_LEFT), TILE_LAST_FRAME);
        setCellTile(x, y, tile);
        stepCell(x, y, DIR_RIGHT);
    }
    snakeLength = START_LENGTH;
}

void countFreeCells()
{
    int n = 0;
    for (int x = 0; x < arenaWidth; ++x) {
        const Cell* column = arena[x];
        for (int y = 0; y < arenaHeight; ++y)
            n += column[y].tile == TILE_NONE;
    }
    // Growth is granted only when the arena is full, nothing is pending and no life is being lost:
    // 9 segments and 90 × multiplier points.
    freeCells = n - 3;
    // On a tick whose cell step is due, that step would take the first segment
    // of this growth before the tail has stood still once, and the chain would
    // come out one segment short; the bonus waits for the next tick instead.
    if (freeCells <= 0 && pendingGrowth == 0 && !dying && subStep != 0) {
        pendingGrowth = 9;
        playSoundAtHead(SFX_EAT);
        addScore(90L * multiplier);
    }
}

void addSurvivalScore()
{
    // Length 120 at multiplier 2 scores (120 / 50 + 1) × 2 = 6 per call.
    score.fetch_add(static_cast<unsigned int>((snakeLength.load() / 50 + 1) * multiplier.load()));
}

void spawnCandyCanes(int column)
{
    if (freeCells > 0) {
        // Deluxe places 4-8 canes, the other modes 3-6, capped at the free cells. Placing also
        // stops at the first cell that cannot be filled.
        int n = gameModeId() == MODE_DELUXE ? rand() % 5 + 4 : rand() % 4 + 3;
        n = std::min(n, freeCells);
        for (int i = 0; i < n; ++i) {
            Item* cane = putItemOnFreeCell(ItemKind::CandyCane, 0, TILE_CANDY_CANE);
            if (!cane)
                break;
            const int sign = 1 - rand() % 3;
            // The sign is -1, 0 or 1, so each cane lasts 140-160.
            cane->lifetime = 150 + sign * (rand() % 11);
        }
    }
    // The sound and the message come even when no cane was placed.
    playSound(SFX_CANDY_CANES, panAt(column));
    showMessage(MSG_CANDY_CANES);
}

void reverseSnake()
{
    reversePower = 0;
    // Each segment's links and in/out directions are swapped, so the chain runs tail to head. The
    // new head then leads away from the segment behind it.
    for (Segment* segment = snakeHead; segment;) {
        Segment* following = segment->next;
        std::swap(segment->next, segment->prev);
        std::swap(segment->dirIn, segment->dirOut);
        segment = following;
    }
    std::swap(snakeHead, snakeTail);
    direction = nextDirection = oppositeOf(snakeHead->dirOut);
    playSound(SFX_REVERSE, PAN_CENTRE);
}

void detonateWalls(int kind)
{
    int turned = 0;
    for (Item* item = items; item; item = item->next) {
        if (item->kind != kind)
            continue;
        // A single detonation turns at most four grey walls; blue walls have no limit.
        if (kind == ItemKind::GreyWall && turned == 4)
            break;
        item->kind = ItemKind::ExplodingWall;
        // The item's value holds the explosion's current frame.
        item->value = TILE_EXPLOSION_FIRST;
        setCellTile(item->x, item->y, TILE_EXPLOSION_FIRST);
        decrementWallCount();
        ++turned;
    }
    // With nothing to detonate, nothing is paid.
    if (turned == 0) {
        playSound(SFX_REFUSED, PAN_CENTRE);
        return;
    }
    // Deluxe spends the bomb parts and Deluxe Cash the price in coins; other modes pay nothing.
    if (gameModeId() == MODE_DELUXE)
        bombParts = 0;
    else if (gameModeId() == MODE_DELUXE_CASH)
        cash -= PRICE_DETONATION;
    playSound(SFX_EXPLOSION, PAN_CENTRE);
}

bool moveSnake()
{
    // The cell step happens only on phase 0: a requested reversal first, then a new head one cell
    // ahead, unless a life is being lost.
    if (subStep == 0) {
        if (reverseRequested) {
            reverseSnake();
            reverseRequested = false;
        }
        if (!dying) {
            direction = nextDirection;
            Segment* oldHead = snakeHead;
            // The new head starts on the old head's cell, with its outgoing direction pointing
            // back at it, and then steps into the next cell.
            Segment* head = new Segment{oldHead->x, oldHead->y, 0, oppositeOf(direction), oldHead, nullptr};
            stepCell(head->x, head->y, direction);
            oldHead->dirIn = direction;
            oldHead->prev = head;
            snakeHead = head;
            // Each cell step taken while growth is pending counts one segment of length and one
            // fewer free cell. The tail code below runs only on ticks with no growth pending.
            if (pendingGrowth > 0) {
                --pendingGrowth;
                ++snakeLength;
                --freeCells;
            }
            if (!meetCell())
                return false;
        }
    }

    // The head and the segment behind it show the frame of the current phase.
    if (!dying) {
        Segment* behind = snakeHead->next;
        showTile(behind->x, behind->y, groupFrame(bodyGroup(behind->dirIn, behind->dirOut), subStep));
        showTile(snakeHead->x, snakeHead->y, groupFrame(headGroup(direction), subStep));
    } else if (snakeLength <= START_LENGTH) {
        respawn();
    }

    if (pendingGrowth == 0) {
        if (!dying || snakeLength > START_LENGTH) {
            // At the tail step this frame would be -1; the segment then
            // becomes the tail and shows its resting frame below anyway.
            Segment* before = snakeTail->prev;
            if (before)
                showTile(before->x, before->y, groupFrame(bodyGroup(before->dirOut, before->dirIn), 6 - subStep));
        }
        // On phase 7 the tail gives up its cell. While dying, the length shrinks with it, and
        // reaching START_LENGTH ends the dying.
        if (subStep == 7) {
            if (!dying) {
                removeTailSegment();
            } else if (snakeLength > START_LENGTH) {
                removeTailSegment();
                --snakeLength;
            } else {
                dying = false;
            }
            showTile(snakeTail->x, snakeTail->y, groupFrame(tailGroup(snakeTail->dirIn), TILE_LAST_FRAME));
        } else {
            showTile(snakeTail->x, snakeTail->y, groupFrame(tailGroup(snakeTail->dirIn), 6 - subStep));
        }
    }

    // Wraps 7 back to 0, so the next tick takes a cell step.
    subStep = (subStep + 1) & 7;
    return true;
}
