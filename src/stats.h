#pragma once
// Play statistics: games played since a start date, total and longest play time.
#include <cstddef>
#include <cstdint>

struct Statistics {
    char sinceDate[11];  // dd.mm.yyyy
    uint32_t gamesPlayed;
    uint32_t hours;
    int32_t minutes;       // 0..59
    int32_t seconds;       // 0..59
    uint32_t longestGame;  // seconds
};

extern Statistics statistics;

void loadStatistics();
void saveStatistics();
void addGameToStatistics(unsigned seconds);
void drawStatistics();
// A stored date dd.mm.yyyy in the order of Settings::dateFormat (a shorter
// date as it is stored); the text stays valid until the next call.
const char* formatDate(const char* date);

// The record part of loadStatistics: true when the first `size` bytes of
// "stats.dat" hold a whole record of version 2 or 3, now in `statistics`.
bool takeStatistics(const unsigned char* record, std::size_t size);
