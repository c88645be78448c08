#pragma once
// The hall of fame in memory: one list of the 20 best games for each
// combination of game settings that has been played, kept as a chain.
#include <cstdint>

constexpr int HISCORE_ROWS = 20;
constexpr int HISCORE_DATE_SIZE = 11;  // "dd.mm.yyyy" and its zero
constexpr int HISCORE_NAME_SIZE = 30;  // 29 characters and the zero

// One row of a list. A score of 0 marks an empty row.
struct HiscoreEntry {
    uint32_t score;
    int32_t reserved1;  // 0 in rows we create; kept as read from a file
    int32_t reserved2;
    int32_t seconds;  // length of the game
    char date[HISCORE_DATE_SIZE];
    char name[HISCORE_NAME_SIZE];
};

// One list. The record keeps its key as modeId, lives, speed, arenaSize,
// borders (the file's order); the functions below take it as modeId,
// arenaSize, borders, lives, speed.
struct HiscoreList {
    int modeId;
    int lives;      // 1 or 3
    int speed;      // gameSpeed 1-4
    int arenaSize;  // 0-4
    bool borders;
    HiscoreEntry entries[HISCORE_ROWS];  // best first
    HiscoreList* next;
};

// Head of the chain of all lists; null while there is none.
extern HiscoreList* hiscoreLists;

// The first list from `head` on with this key, or null.
HiscoreList* findHiscoreList(int modeId, int arenaSize, bool borders, int lives, int speed, HiscoreList* head);

// A new list with this key and 20 empty rows, appended after the last list
// of `head`'s chain; with a null head it is linked nowhere and the caller
// makes it the head of its chain.
HiscoreList* addHiscoreList(int modeId, int arenaSize, bool borders, int lives, int speed, HiscoreList* head);

// Deletes `head` and every list after it.
void freeHiscoreLists(HiscoreList* head);

// Sets `row` to an empty row: scores and times 0, date and name "N/A".
void clearHiscoreEntry(HiscoreEntry& row);

// Enters a finished game at `rank` (0-19) of `list`: rows rank..18 move down
// one place (the old row 19 is lost), and the row at `rank` gets the score,
// the play time and today's date. Its reserved words and name stay as the row
// held them; the name entry fills the name. A rank outside 0-19 does nothing.
void enterHiscoreRow(HiscoreList* list, int rank, uint32_t score, int seconds);

// Takes into `dst` every row of `src` that beats dst's last row and is not
// already there, below the rows of equal or higher score.
void mergeHiscoreList(HiscoreList* dst, const HiscoreList* src);

// Result codes of mergeHiscoreFiles beyond those of loadHiscores
// (-1..-3 for file1, -4..-6 for file2).
constexpr int MERGE_WRITE_FAILED_1 = -7;       // file1 could not be written
constexpr int MERGE_WRITE_FAILED_2 = -8;       // file2 could not be written
constexpr int MERGE_TOO_MANY_LISTS = -9;       // the merged chain does not fit the file's count
constexpr int MERGE_ONLY_FILE1_WRITTEN = -10;  // file1 holds the merged lists, file2 its old ones

// Merges the two hall-of-fame files into each other and writes both. 0 on
// success; -1/-4 cannot be opened, -2/-5 not a hall-of-fame file, -3/-6
// version not supported (file1/file2); MERGE_WRITE_FAILED_1/_2 or
// MERGE_TOO_MANY_LISTS when the result could not be stored, and on every
// one of these neither file is changed; MERGE_ONLY_FILE1_WRITTEN when file2
// could not be replaced after file1 was. Each file always holds whole lists. Uses `hiscoreLists` on its own and leaves it
// holding the merged chain (null when reading failed).
int mergeHiscoreFiles(const char* file1, const char* file2);
