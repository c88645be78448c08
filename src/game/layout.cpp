// The play screen's layout: nine status sub-bitmaps of the back buffer and
// the tiled background.
#include "game/layout.h"

#include "game/statusline.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "text.h"

#include "LogFile.h"

#include <allegro.h>

// Sub-bitmaps share screenBitmap's pixels, so drawing into them draws on the back buffer.
BITMAP* statusbar1 = nullptr;
BITMAP* statusbar2 = nullptr;
BITMAP* statusbar3 = nullptr;
BITMAP* statusbar4 = nullptr;
BITMAP* shieldbar = nullptr;
BITMAP* dynamitebar = nullptr;
BITMAP* reversebar = nullptr;
BITMAP* goldbar = nullptr;
BITMAP* lifebar = nullptr;
BITMAP* bmp_bg = nullptr;

int playScreenW() { return screenBitmap->w; }

int playScreenH() { return screenBitmap->h; }

int datafileCount(const DATAFILE* df)
{
    // A null datafile counts as empty.
    int n = 0;
    if (df)
        while (df[n].type != DAT_END)
            ++n;
    return n;
}

void* datafileObject(const DATAFILE* df, int index)
{
    if (!df || index < 0)
        return nullptr;
    // Scanning the objects before index for the end marker keeps an index past the end from being
    // read as an object.
    for (int i = 0; i < index; ++i)
        if (df[i].type == DAT_END)
            return nullptr;
    return df[index].type == DAT_END ? nullptr : df[index].dat;
}

void tileTexture(BITMAP* dst, BITMAP* texture, int top)
{
    // A texture without area would never advance the loop.
    if (texture->w <= 0 || texture->h <= 0)
        return;
    // Rows start at top and step by the texture's height, columns by its width.
    for (int y = top; y < dst->h; y += texture->h)
        for (int x = 0; x < dst->w; x += texture->w)
            blit(texture, dst, 0, 0, x, y, texture->w, texture->h);
}

void tileBackground(int index)
{
    auto* texture = static_cast<BITMAP*>(datafileObject(texturesdat, index));
    // A null texture means index was out of range; bmp_bg is then left as it was.
    if (texture && bmp_bg)
        tileTexture(bmp_bg, texture);
}

void initGameGraphics()
{
    vemo::logInfo("Initialising game graphics.");

    const FONT* f = textFont();
    const int w = playScreenW();
    const int h = playScreenH();
    // Widths come from the game font, so six digits of that font always fit.
    const int digits = text_length(f, "000000");
    // Room for the widest centre text and a column either side for the
    // rounding of centring; the text is centred on w/2 - 8.
    const int centreWidth = widestMessageWidth(f) + 2;

    // The score box starts right after the "Score:" label in the top 16 rows.
    statusbar1 = create_sub_bitmap(screenBitmap, text_length(f, "Score:"), 0, digits, 16);
    VEMO_ASSERT_AT(statusbar1, "src/game:2848", "Creating sub-bitmap statusbar1.");
    statusbar2 = create_sub_bitmap(screenBitmap, w / 2 - 8 - centreWidth / 2, 0, centreWidth, 16);
    VEMO_ASSERT_AT(statusbar2, "src/game:2851", "Creating sub-bitmap statusbar2.");
    // Both the score to beat and its box sit flush against the right edge.
    statusbar3 = create_sub_bitmap(screenBitmap, w - digits, 0, digits, 16);
    VEMO_ASSERT_AT(statusbar3, "src/game:2854", "Creating sub-bitmap statusbar3.");
    // The box starts where "00):000000" would start if it ended at the right edge, and is two
    // digits wide. The place digits therefore sit just before "):" and the score.
    statusbar4 = create_sub_bitmap(screenBitmap, w - text_length(f, "00):000000"), 0, text_length(f, "00"), 16);
    VEMO_ASSERT_AT(statusbar4, "src/game:2857", "Creating sub-bitmap statusbar4.");
    shieldbar = create_sub_bitmap(screenBitmap, SHIELDBAR_X, h - 16, 80, 16);
    VEMO_ASSERT_AT(shieldbar, "src/game:2859", "Creating sub-bitmap shieldbar.");
    // The Deluxe bars follow each other: shields from 16 to 95, bomb parts at 80 + 48 = 128, and
    // the reverse icon at 80 + 48 + 80 = 208.
    dynamitebar = create_sub_bitmap(screenBitmap, shieldbar->w + 48, h - 16, 48, 16);
    VEMO_ASSERT_AT(dynamitebar, "src/game:2861", "Creating sub-bitmap dynamitebar.");
    reversebar = create_sub_bitmap(screenBitmap, shieldbar->w + dynamitebar->w + 80, h - 16, 16, 16);
    VEMO_ASSERT_AT(reversebar, "src/game:2863", "Creating sub-bitmap reversebar.");
    goldbar = create_sub_bitmap(screenBitmap, GOLDBAR_X, h - 16, 96, 16);
    VEMO_ASSERT_AT(goldbar, "src/game:2865", "Creating sub-bitmap goldbar.");
    // On a 640-wide screen the lives start at 576.
    lifebar = create_sub_bitmap(screenBitmap, w - 64, h - 16, 48, 16);
    VEMO_ASSERT_AT(lifebar, "src/game:2867", "Creating sub-bitmap lifebar.");

    // A separate full-screen bitmap, so the arena can be restored from it without redrawing the
    // texture.
    bmp_bg = create_bitmap(w, h);
    VEMO_ASSERT_AT(bmp_bg, "src/game:2871", "Creating bitmap bmp_bg.");
    tileBackground(TEXTURE_BACKGROUND_FIRST);
}

void destroyGameGraphics()
{
    destroy_bitmap(statusbar1);
    destroy_bitmap(statusbar2);
    destroy_bitmap(statusbar3);
    destroy_bitmap(statusbar4);
    destroy_bitmap(bmp_bg);
    destroy_bitmap(shieldbar);
    destroy_bitmap(dynamitebar);
    destroy_bitmap(reversebar);
    destroy_bitmap(goldbar);
    destroy_bitmap(lifebar);
}
