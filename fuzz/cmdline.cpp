// The command-line parser over any words (the input split at zero bytes):
// it must never crash, and a depth it lets through is one the game can set.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/commandline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words{"tarnix"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);

    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const CommandLineRequest r = readCommandLine(static_cast<int>(words.size()), argv.data());
    if (r.error.empty() && r.bpp != 0 && r.bpp != 15 && r.bpp != 16 && r.bpp != 24 && r.bpp != 32)
        abort();
    return 0;
}
