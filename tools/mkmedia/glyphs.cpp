/*
 * Draws 5 x 7 characters from a small fixed table. find looks up the pattern for a character, and
 * ink tests one cell of it, returning false off the grid. drawGlyph5x7 lays an optional one-pixel
 * outline around the figure and then paints the ink over it. A character that is not in the table
 * draws nothing.
 */
#include "media.h"

#include <cstdint>

namespace media {
namespace {

struct Pattern {
    char ch;
    // Seven rows, top to bottom, of five cells each; '#' is ink and '.' is empty.
    const char* rows[7];
};

// Our own 5 x 7 figures for food values and the multiplier icons.
const Pattern patterns[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

const Pattern* find(char ch)
{
    for (const Pattern& p : patterns)
        if (p.ch == ch)
            return &p;
    return nullptr;
}

// The bounds test lets neighbour checks look one cell past the grid without reading outside the
// strings.
bool ink(const Pattern& p, int x, int y) { return x >= 0 && y >= 0 && x < 5 && y < 7 && p.rows[y][x] == '#'; }

}  // namespace

// The outline pass scans a 7 x 9 area, one cell wider than the figure on every side. Any empty
// cell with ink among its eight neighbours, diagonals included, takes the outline colour. The ink
// pass runs second and paints over it. Passing PINK as outline skips the ring.
void drawGlyph5x7(Canvas& c, char ch, int x, int y, uint32_t inkColour, uint32_t outline)
{
    const Pattern* p = find(ch);
    if (!p)
        return;
    if (outline != PINK)
        for (int j = -1; j <= 7; ++j)
            for (int i = -1; i <= 5; ++i) {
                if (ink(*p, i, j))
                    continue;
                bool near = false;
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di)
                        near = near || ink(*p, i + di, j + dj);
                if (near)
                    c.set(x + i, y + j, outline);
            }
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 5; ++i)
            if (ink(*p, i, j))
                c.set(x + i, y + j, inkColour);
}

}  // namespace media
