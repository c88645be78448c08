// Passwords of the protected files (datafiles and the hall-of-fame file).
#pragma once

// Builds the password for `selector` into one static buffer and returns it:
// 's' data/sfx.dat, 'a' data/sprites.dat, 'b' data/sprites2.dat,
// 't' data/textures.dat, 'f' data/fonts.dat (8 characters each) and
// 'h' the hall-of-fame file (17 characters). Any other selector returns the
// buffer as it is. Every call overwrites the buffer: hand the text straight to
// packfile_password and keep neither it nor the pointer.
char* getDataPassword(char selector);
