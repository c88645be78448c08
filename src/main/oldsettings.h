#pragma once
#include <cstddef>

// The old-style settings file "config.dat": read once when "tarnix.cfg"
// cannot be read, then deleted by loadSettings.

// Reads "config.dat" into `settings` and `lastEntryName`. True when a whole
// record of version 12 or above was read; otherwise nothing has changed.
bool loadOldSettings();

// The record part of loadOldSettings: the first `size` bytes of the file.
bool takeOldSettings(const unsigned char* record, std::size_t size);
