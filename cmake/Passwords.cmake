# The passwords of the protected files are build settings, never texts in the
# code. Each becomes a compile definition that spells the password as a row of
# character codes, TARNIX_PASSWORD_<SELECTOR>=TARNIX_PW_CHAR(0x..)TARNIX_PW_CHAR(0x..)...,
# from which getDataPassword writes the password one character at a time.
#
# Change them with -DTARNIX_PASSWORD_SPRITES=... and so on. The game, the media
# maker and the tests all take the same definitions, so the datafiles the build
# writes always open; hall-of-fame files written under another
# TARNIX_PASSWORD_HISCORES cannot be read.

set(TARNIX_PASSWORD_SFX      "Qv7rLz2k" CACHE STRING "Password of data/sfx.dat (8 characters)")
set(TARNIX_PASSWORD_SPRITES  "mT4xWc9e" CACHE STRING "Password of data/sprites.dat (8 characters)")
set(TARNIX_PASSWORD_SPRITES2 "Hb8nGq3u" CACHE STRING "Password of data/sprites2.dat (8 characters)")
set(TARNIX_PASSWORD_TEXTURES "yP5dKs6j" CACHE STRING "Password of data/textures.dat (8 characters)")
set(TARNIX_PASSWORD_FONTS    "Rf2wNe7o" CACHE STRING "Password of data/fonts.dat (8 characters)")
set(TARNIX_PASSWORD_HISCORES "cX9tJm4vZa6sLp3Bq" CACHE STRING "Password of hiscores.dat (17 characters)")
mark_as_advanced(TARNIX_PASSWORD_SFX TARNIX_PASSWORD_SPRITES TARNIX_PASSWORD_SPRITES2
                 TARNIX_PASSWORD_TEXTURES TARNIX_PASSWORD_FONTS TARNIX_PASSWORD_HISCORES)

# tarnix_password_definition(<selector letter> <variable> <length>)
function(tarnix_password_definition letter var length)
    set(text "${${var}}")
    string(LENGTH "${text}" n)
    if(NOT n EQUAL ${length})
        message(FATAL_ERROR "${var} must be exactly ${length} characters long")
    endif()
    string(HEX "${text}" hex)
    string(LENGTH "${hex}" hexlen)
    math(EXPR wanted "${length} * 2")
    if(NOT hexlen EQUAL wanted)
        message(FATAL_ERROR "${var} must consist of single-byte characters")
    endif()
    set(chars "")
    set(i 0)
    while(i LESS hexlen)
        string(SUBSTRING "${hex}" ${i} 2 byte)
        if(byte STREQUAL "00" OR byte STRLESS "20" OR byte STRGREATER "7e")
            message(FATAL_ERROR "${var} must consist of printable ASCII characters")
        endif()
        string(APPEND chars "TARNIX_PW_CHAR(0x${byte})")
        math(EXPR i "${i} + 2")
    endwhile()
    string(TOUPPER "${letter}" upper)
    set(TARNIX_PASSWORD_DEFINITIONS ${TARNIX_PASSWORD_DEFINITIONS}
        "TARNIX_PASSWORD_${upper}=${chars}" PARENT_SCOPE)
endfunction()

set(TARNIX_PASSWORD_DEFINITIONS "")
tarnix_password_definition(s TARNIX_PASSWORD_SFX 8)
tarnix_password_definition(a TARNIX_PASSWORD_SPRITES 8)
tarnix_password_definition(b TARNIX_PASSWORD_SPRITES2 8)
tarnix_password_definition(t TARNIX_PASSWORD_TEXTURES 8)
tarnix_password_definition(f TARNIX_PASSWORD_FONTS 8)
tarnix_password_definition(h TARNIX_PASSWORD_HISCORES 17)
