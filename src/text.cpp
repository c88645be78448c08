// Shadowed text and text entry.
#include "text.h"

#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/sound.h"

#include <allegro.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Room for every text the game formats; a longer one is cut, never overrun.
constexpr int FORMAT_BUFFER_SIZE = 512;

}  // namespace

const FONT* textFont() { return static_cast<const FONT*>(fontdat[FONT_TEXT].dat); }

void textoutShadow(BITMAP* bmp, const FONT* f, const char* text, int x, int y, int dx, int dy, int colour)
{
    textout_ex(bmp, f, text, x + dx, y + dy, makecol(0, 0, 0), _textmode);
    textout_ex(bmp, f, text, x, y, colour, _textmode);
}

void textoutCentreShadow(BITMAP* bmp, const FONT* f, const char* text, int x, int y, int dx, int dy, int colour)
{
    textout_centre_ex(bmp, f, text, x + dx, y + dy, makecol(0, 0, 0), _textmode);
    textout_centre_ex(bmp, f, text, x, y, colour, _textmode);
}

namespace {

// Formats into a bounded buffer and hands the text to `draw`.
template <typename Draw>
void drawFormatted(Draw draw, const char* format, va_list args)
{
    char buf[FORMAT_BUFFER_SIZE];
    vsnprintf(buf, sizeof buf, format, args);
    draw(buf);
}

}  // namespace

void textprintfShadow(BITMAP* bmp, const FONT* f, int x, int y, int dx, int dy, int colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    drawFormatted([&](const char* text) { textoutShadow(bmp, f, text, x, y, dx, dy, colour); }, format, args);
    va_end(args);
}

void textprintfCentreShadow(BITMAP* bmp, const FONT* f, int x, int y, int dx, int dy, int colour, const char* format,
                            ...)
{
    va_list args;
    va_start(args, format);
    drawFormatted([&](const char* text) { textoutCentreShadow(bmp, f, text, x, y, dx, dy, colour); }, format, args);
    va_end(args);
}

namespace {

// Puts back the picture from the back buffer under the text as it stands,
// so that a shorter text leaves no remnant of the longer one.
void restoreTextArea(const FONT* f, const char* text, int x, int y)
{
    int w = text_length(f, text);
    int h = text_height(f);
    blit(screenBitmap, screen, x - w / 2, y, x - w / 2, y, w + 1, h + 1);
}

}  // namespace

char* inputText(char* text, int maxChars, int maxWidth, int x, int y, const RGB* palette)
{
    const FONT* f = textFont();
    int length = static_cast<int>(strlen(text));
    clear_keybuf();
    select_palette(palette);
    textoutCentreShadow(screen, f, text, x, y, 1, 1, -1);

    for (;;) {
        int k = readkey();
        int scancode = k >> 8;
        int c = k & 0xFF;
        if (scancode == KEY_ENTER) {
            playSound(SFX_SELECT, PAN_CENTRE);
            return text;
        }
        if (scancode == KEY_BACKSPACE) {
            if (length == 0) {
                playSound(SFX_BUMP, PAN_CENTRE);
                continue;
            }
            playSound(SFX_TYPE, PAN_CENTRE);
            restoreTextArea(f, text, x, y);
            text[--length] = '\0';
            textoutCentreShadow(screen, f, text, x, y, 1, 1, -1);
            continue;
        }
        if (length >= maxChars) {
            playSound(SFX_BUMP, PAN_CENTRE);
            continue;
        }
        // The "C" locale's printable characters, codes 32 to 126.
        if (!isprint(c))
            continue;
        text[length++] = static_cast<char>(c);
        text[length] = '\0';
        if (text_length(f, text) > maxWidth) {
            playSound(SFX_BUMP, PAN_CENTRE);
            text[--length] = '\0';
            continue;
        }
        playSound(SFX_TYPE, PAN_CENTRE);
        restoreTextArea(f, text, x, y);
        textoutCentreShadow(screen, f, text, x, y, 1, 1, -1);
    }
}
