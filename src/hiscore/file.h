#pragma once
// The hall-of-fame file "hiscores.dat": a compressed packed file of the game
// library under its own password, holding every list with its key and rows.
#include <cstddef>
#include <cstdint>
#include <vector>

struct HiscoreList;

// Result codes of loadHiscores.
constexpr int HISCORE_LOAD_OK = 0;
constexpr int HISCORE_CANNOT_OPEN = -1;
constexpr int HISCORE_NOT_HOF = -2;  // wrong tag, or data that end too early
constexpr int HISCORE_BAD_VERSION = -3;

constexpr int HISCORE_VERSION = 11;  // written; 10 and 11 are read
constexpr std::size_t HISCORE_HEADER_SIZE = 19;
constexpr std::size_t HISCORE_ROW_SIZE = 51;
constexpr std::size_t HISCORE_LIST_SIZE_V10 = 5 + 20 * HISCORE_ROW_SIZE;  // 1025
constexpr std::size_t HISCORE_LIST_SIZE_V11 = 9 + 20 * HISCORE_ROW_SIZE;  // 1029
constexpr std::size_t HISCORE_MAX_LISTS = 65535;                          // the count has 16 bits

// Logs "Initialising high-scores lists.", empties `hiscoreLists` and loads
// "hiscores.dat". A file that exists but cannot be read completely is moved
// aside under a new name (with a warning line) so that the shut-down's save
// cannot overwrite the scores in it.
void initHiscores();

// Writes every list of `hiscoreLists` to the file, through a temporary file
// that replaces it only after it read back whole. False when it could not be
// written (logged); the old file is then left as it was.
bool saveHiscores(const char* fileName);

// Results of saveHiscoresPair.
constexpr int HISCORE_PAIR_SAVED = 0;
constexpr int HISCORE_PAIR_FAILED_1 = 1;  // neither file changed; the first could not be written
constexpr int HISCORE_PAIR_FAILED_2 = 2;  // neither file changed; the second could not be written
constexpr int HISCORE_PAIR_ONLY_1 = 3;    // the first holds the lists, the second could not be replaced

// Writes the lists to both files. Both are written and proved whole beside
// the old files before either is replaced; one file under two names is
// written once.
int saveHiscoresPair(const char* file1, const char* file2);

// Appends the lists of the file to `hiscoreLists` (the caller empties it
// first). 0, HISCORE_CANNOT_OPEN, HISCORE_NOT_HOF or HISCORE_BAD_VERSION.
// Data that end before the last list is complete, or go on after it, keep
// the complete counted lists and give HISCORE_NOT_HOF.
int loadHiscores(const char* fileName);

// The byte stream inside the packed file, without the game library: the
// writer's and the reader's whole knowledge of the layout.
// False (and `out` untouched) when the chain holds more lists than the count
// can say.
bool serializeHiscores(const HiscoreList* head, uint32_t saveTime, std::vector<unsigned char>& out);
// Appends every complete list of `data` to the chain that starts at `*head`
// and returns the loadHiscores code for these bytes.
int parseHiscores(const unsigned char* data, std::size_t size, HiscoreList** head);
