# tarnix_game_objects(VAR [FAKES seam...]): the objects of the whole game for
# one program: every unit of tarnix_core and every real seam unit except those
# named in FAKES, whose doubles the program brings itself.
function(tarnix_game_objects var)
    cmake_parse_arguments(G "" "" "FAKES" ${ARGN})
    set(objects $<TARGET_OBJECTS:tarnix_core>)
    foreach(name ${TARNIX_SEAMS})
        if(NOT name IN_LIST G_FAKES)
            list(APPEND objects $<TARGET_OBJECTS:tarnix_seam_${name}>)
        endif()
    endforeach()
    set(${var} ${objects} PARENT_SCOPE)
endfunction()
