# libFuzzer ships in clang's runtime package (libclang-rt-dev), which Debian
# builds per clang version. When the two come from different versions clang
# does not find the runtime and the fuzz targets fail to link long after
# configure; say so here instead, with both versions.
function(tarnix_check_fuzz_runtime)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a
                    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime}" OR NOT EXISTS "${runtime}")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
                        OUTPUT_VARIABLE resource OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(GLOB installed /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a)
        message(FATAL_ERROR
            "clang ${CMAKE_CXX_COMPILER_VERSION} finds no libFuzzer runtime in ${resource}.\n"
            "Runtimes installed: ${installed}\n"
            "Install the clang runtime of the same version as clang "
            "(on Debian: apt-get install clang libclang-rt-dev).")
    endif()
endfunction()
