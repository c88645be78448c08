#include "main/password.h"

// The texts come from the build settings as rows of character codes, so no
// password sits in the sources or as a plain string in the program; they exist
// only in this buffer, for the moment between building and handing over.
#if !defined(TARNIX_PASSWORD_S) || !defined(TARNIX_PASSWORD_A) || !defined(TARNIX_PASSWORD_B) ||                       \
    !defined(TARNIX_PASSWORD_T) || !defined(TARNIX_PASSWORD_F) || !defined(TARNIX_PASSWORD_H)
#error "The password build settings are missing (cmake/Passwords.cmake)."
#endif

namespace {
// 17 characters of the longest password, its NUL, and room to spare.
char passwordBuffer[32];

// Read at run time, so the compiler cannot fold the characters back into a
// readable table: the program holds each code only mixed with a mask.
constexpr unsigned char MIX = 0xA5;
volatile unsigned char passwordMask = MIX;
}  // namespace

char* getDataPassword(char selector)
{
    int n = 0;
    const unsigned char unmix = passwordMask;
#define TARNIX_PW_CHAR(code) passwordBuffer[n++] = static_cast<char>(((code) ^ MIX) ^ unmix);
    switch (selector) {
    case 's': TARNIX_PASSWORD_S break;
    case 'a': TARNIX_PASSWORD_A break;
    case 'b': TARNIX_PASSWORD_B break;
    case 't': TARNIX_PASSWORD_T break;
    case 'f': TARNIX_PASSWORD_F break;
    case 'h': TARNIX_PASSWORD_H break;
    default: return passwordBuffer;
    }
#undef TARNIX_PW_CHAR
    passwordBuffer[n] = '\0';
    return passwordBuffer;
}
