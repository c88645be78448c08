/*
 * Keeps the play statistics in the global statistics: loadStatistics reads them from the packed
 * stats.dat, addGameToStatistics adds each finished game, saveStatistics writes them back, and
 * drawStatistics prints them through formatDate. The record is a version byte, 11 date bytes, then
 * little-endian 16-bit words for games, hours, minutes, seconds and longest game. Version 2
 * records, which hold minutes and seconds as single bytes, are still read, but saving always
 * writes version 3. Minutes and seconds are kept within 0-59, which the carries in
 * addGameToStatistics depend on.
 */
#include "stats.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FileSave.h"
#include "LogFile.h"
#include "file.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "packedfile.h"
#include "platform/platform.h"
#include "text.h"
#include "timeutil.h"

Statistics statistics;

namespace {

// The sizes follow from the layouts: version 2 is 1 + 11 + 2 + 2 + 1 + 1 + 2 = 20 bytes, and
// version 3 is 1 + 11 + 5 × 2 = 22 bytes.
constexpr int VERSION_2_SIZE = 20;
constexpr int VERSION_3_SIZE = 22;
// A dd.mm.yyyy date is 10 characters; the eleventh byte holds its terminator.
constexpr int DATE_BYTES = 11;
constexpr uint32_t WORD_MAX = 65535;

const char* const FILE_NAME = "stats.dat";

// Reads a little-endian 16-bit word: the bytes 0x34, 0x12 give 0x1234.
int word(const unsigned char* p) { return p[0] | (p[1] << 8); }

// The file keeps 16 bits a count: a larger count is stored as the largest
// one the field holds rather than wrapping round to a small one.
int saturated(uint32_t value) { return value > WORD_MAX ? int(WORD_MAX) : int(value); }

// Zeroes every count and dates the statistics from today in dd.mm.yyyy form. The memset leaves the
// byte after the ten copied characters as the terminator.
void freshStatistics()
{
    const std::string today = vemo::getDateTime("%d.%m.%Y");
    std::memset(&statistics, 0, sizeof statistics);
    std::strncpy(statistics.sinceDate, today.c_str(), DATE_BYTES - 1);
}

// Minutes and seconds above 59 (a damaged file) are carried into the next
// unit, so the total stays the same and the clock reads right.
void normaliseTime()
{
    // For example, 130 minutes and 75 seconds first become 131 minutes and 15 seconds, then 2 more
    // hours and 11 minutes.
    statistics.minutes += statistics.seconds / 60;
    statistics.seconds %= 60;
    statistics.hours += uint32_t(statistics.minutes / 60);
    statistics.minutes %= 60;
}

// What a look at "stats.dat" found.
enum class StoredStatistics { Read, Missing, Unreadable, Damaged };

StoredStatistics readStatistics(const std::string& name)
{
    // The file facts are checked before opening, so a missing file, a folder or a file without
    // read rights is not taken for a damaged record. Only a file that passes these checks but
    // fails to open or to parse is Damaged, and only that outcome gets it moved aside.
    const vemo::platform::FileFacts facts = vemo::platform::fileFacts(name);
    if (!facts.exists)
        return StoredStatistics::Missing;
    if (facts.otherThanRegular() || !facts.readable)
        return StoredStatistics::Unreadable;
    PACKFILE* f = pack_fopen(name.c_str(), "rp");
    if (!f)
        return StoredStatistics::Damaged;
    unsigned char record[VERSION_3_SIZE];
    // Reads at most one version 3 record. A shorter read passes its real length on, so
    // takeStatistics can refuse a cut record, and a failed read counts as 0 bytes.
    const long got = pack_fread(record, VERSION_3_SIZE, f);
    pack_fclose(f);
    return takeStatistics(record, got < 0 ? 0 : std::size_t(got)) ? StoredStatistics::Read : StoredStatistics::Damaged;
}

}  // namespace

// On false, statistics is left untouched, because no field is written until the version and the
// length have both passed.
bool takeStatistics(const unsigned char* record, std::size_t got)
{
    if (got < 1)
        return false;

    // A record cut short counts as no record at all.
    const int version = record[0];
    if (version == 3 && got >= std::size_t(VERSION_3_SIZE)) {
        std::memcpy(statistics.sinceDate, record + 1, DATE_BYTES);
        statistics.gamesPlayed = word(record + 12);
        statistics.hours = word(record + 14);
        statistics.minutes = word(record + 16);
        statistics.seconds = word(record + 18);
        statistics.longestGame = word(record + 20);
    } else if (version == 2 && got >= std::size_t(VERSION_2_SIZE)) {
        std::memcpy(statistics.sinceDate, record + 1, DATE_BYTES);
        statistics.gamesPlayed = word(record + 12);
        statistics.hours = word(record + 14);
        statistics.minutes = record[16];
        statistics.seconds = record[17];
        statistics.longestGame = word(record + 18);
    } else {
        return false;
    }
    // A stored date with no terminator is cut to 10 characters here.
    statistics.sinceDate[DATE_BYTES - 1] = '\0';
    normaliseTime();
    return true;
}

void loadStatistics()
{
    vemo::logInfo("Loading statistics.");
    const std::string name = vemo::fixFileName(FILE_NAME);
    const StoredStatistics stored = readStatistics(name);
    if (stored == StoredStatistics::Read)
        return;
    vemo::logWarning("stats.dat not found.");
    // Every outcome other than Read starts the counts afresh from today.
    freshStatistics();
    if (stored == StoredStatistics::Unreadable) {
        // The save at exit will not replace it either.
        vemo::logWarning("stats.dat could not be read; it is left as it is.");
    } else if (stored == StoredStatistics::Damaged) {
        // Another version or a damaged record: its counts stay on the disk
        // under another name rather than under the fresh ones.
        vemo::keepFileAside(name, FILE_NAME, vemo::Aside::Move);
    }
}

void saveStatistics()
{
    vemo::logInfo("Saving statistics.");
    std::vector<unsigned char> record;
    // The version byte, the date with its terminator, then five words: 22 bytes, the layout
    // takeStatistics reads as version 3.
    record.push_back(3);
    record.insert(record.end(), statistics.sinceDate, statistics.sinceDate + DATE_BYTES);
    for (const uint32_t value : {statistics.gamesPlayed, statistics.hours, uint32_t(statistics.minutes),
                                 uint32_t(statistics.seconds), statistics.longestGame}) {
        // For example, 70000 hours are stored as 65535.
        const int field = saturated(value);  // little-endian, as pack_iputw writes it
        record.push_back(static_cast<unsigned char>(field & 0xFF));
        record.push_back(static_cast<unsigned char>(field >> 8));
    }
    // Selector 0 means stats.dat is packed without a password.
    if (!savePackedFile(vemo::fixFileName(FILE_NAME), FILE_NAME, record, 0))
        vemo::logError("Unable to open stats.dat for writing. Statistics not saved.");
}

// Splits the game's length into parts and carries each overflowing part once, which is enough
// because the stored minutes and seconds are at most 59. For example, 3725 seconds give 1 h 2 min
// 5 s, and stored seconds of 58 then become 3, with one more minute carried.
void addGameToStatistics(unsigned seconds)
{
    statistics.gamesPlayed += 1;
    const int s = int(seconds % 60);
    int m = int((seconds / 60) % 60);
    uint32_t h = seconds / 3600;
    statistics.seconds += s;
    if (statistics.seconds > 59) {
        statistics.seconds -= 60;
        m += 1;
    }
    statistics.minutes += m;
    if (statistics.minutes > 59) {
        statistics.minutes -= 60;
        h += 1;
    }
    statistics.hours += h;
    if (seconds > statistics.longestGame)
        statistics.longestGame = seconds;
}

// Returns a static buffer that the next call overwrites. A dd.mm.yyyy date comes back as
// mm.dd.yyyy for date format 1, as yyyy.mm.dd for format 2, and unchanged otherwise.
const char* formatDate(const char* date)
{
    static char buffer[DATE_BYTES];
    std::memset(buffer, 0, sizeof buffer);
    std::strncpy(buffer, date, DATE_BYTES - 1);
    // Only a whole dd.mm.yyyy has fields to move; anything shorter would come
    // out cut or empty.
    if (std::strlen(buffer) < DATE_BYTES - 1)
        return buffer;
    // Day and month are copied out first, because format 1 swaps them inside the same buffer.
    char day[2] = {buffer[0], buffer[1]};
    char month[2] = {buffer[3], buffer[4]};
    switch (settings.dateFormat) {
    case 1:
        buffer[0] = month[0];
        buffer[1] = month[1];
        buffer[3] = day[0];
        buffer[4] = day[1];
        break;
    case 2: {
        char year[4] = {buffer[6], buffer[7], buffer[8], buffer[9]};
        const char reordered[DATE_BYTES] = {year[0],  year[1], year[2], year[3], '.', month[0],
                                            month[1], '.',     day[0],  day[1],  '\0'};
        std::memcpy(buffer, reordered, sizeof buffer);
        break;
    }
    default: break;
    }
    return buffer;
}

void drawStatistics()
{
    const FONT* textFont = static_cast<const FONT*>(fontdat[FONT_TEXT].dat);
    RGB* valuesPalette = static_cast<RGB*>(fontdat[FONT_PALETTE].dat);
    BITMAP* b = screenBitmap;
    char text[128];
    // Each piece's x is the text width of everything printed before it on the line, so labels and
    // values follow one another across their two palettes.
    auto width = [&](const char* s) { return text_length(textFont, s); };

    const int y1 = b->h - 40;  // the back buffer is SCREEN_W x SCREEN_H
    select_palette(valuesPalette);
    textprintfShadow(b, textFont, 0, y1, 1, 1, -1, "%u", unsigned(statistics.gamesPlayed));
    select_palette(darkYellowPalette);
    std::snprintf(text, sizeof text, "%u ", unsigned(statistics.gamesPlayed));
    textoutShadow(b, textFont, "games played since", width(text), y1, 1, 1, -1);
    select_palette(valuesPalette);
    std::snprintf(text, sizeof text, "%u games played since ", unsigned(statistics.gamesPlayed));
    textoutShadow(b, textFont, formatDate(statistics.sinceDate), width(text), y1, 1, 1, -1);

    const int y2 = b->h - 16;
    select_palette(darkYellowPalette);
    textoutShadow(b, textFont, "time:", 0, y2, 1, 1, -1);
    select_palette(valuesPalette);
    textprintfShadow(b, textFont, width("time: "), y2, 1, 1, -1, "%02u:%02d:%02d", unsigned(statistics.hours),
                     int(statistics.minutes), int(statistics.seconds));
    // Hours above 99 print with at least three digits, so the columns after the time move right by
    // one digit's width.
    const int shift = statistics.hours > 99 ? width("0") : 0;
    select_palette(darkYellowPalette);
    textoutShadow(b, textFont, "average:", width("time: 00:00:00 ") + shift, y2, 1, 1, -1);
    textoutShadow(b, textFont, "max:", width("time: 00:00:00 average: 00:00:00 ") + shift, y2, 1, 1, -1);
    select_palette(valuesPalette);
    const int averageX = width("time: 00:00:00 average: ") + shift;
    const int maxX = width("time: 00:00:00 average: 00:00:00 max: ") + shift;
    // With no games played there is nothing to divide by, so both columns read N/A.
    if (statistics.gamesPlayed > 0) {
        const unsigned total =
            unsigned(statistics.hours) * 3600u + unsigned(statistics.minutes) * 60u + unsigned(statistics.seconds);
        // The average covers the whole play time: 3 hours over 4 games is 10800 / 4 = 2700
        // seconds, shown as 00:45:00.
        const unsigned a = total / unsigned(statistics.gamesPlayed);
        textprintfShadow(b, textFont, averageX, y2, 1, 1, -1, "%02u:%02u:%02u", a / 3600, a / 60 % 60, a % 60);
        const unsigned l = statistics.longestGame;
        textprintfShadow(b, textFont, maxX, y2, 1, 1, -1, "%02u:%02u:%02u", l / 3600, l / 60 % 60, l % 60);
    } else {
        textoutShadow(b, textFont, "N/A", averageX, y2, 1, 1, -1);
        textoutShadow(b, textFont, "N/A", maxX, y2, 1, 1, -1);
    }
}
