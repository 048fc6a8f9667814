# dialogkit_add_script_test(NAME TARGET SCRIPT [EXPECTED DIR] [EXIT_CODE N])
#
# Registers the CTest test NAME: dialogkit-check runs the program TARGET
# headless with the input script SCRIPT and compares each of its shots and
# the end screenshot with DIR/SHOT.png (default: expected/ beside SCRIPT);
# the test passes when every picture and the exit code (default 0) match.
# Relative paths are taken from the current source folder. The pictures of
# a mismatch, the program's outputs and its trace go to NAME/ in the current
# binary folder, a JUnit report to NAME.xml beside it. To write the expected
# pictures: a test with new or changed pictures prints the command that
# takes them (its own with --update; ctest --output-on-failure shows it).
# Part of the dialogkit package (find_package(dialogkit)) and of its tree.
function(dialogkit_add_script_test Name Target Script)
    cmake_parse_arguments(PARSE_ARGV 3 Arg "" "EXPECTED;EXIT_CODE" "")
    if(Arg_UNPARSED_ARGUMENTS OR Arg_KEYWORDS_MISSING_VALUES)
        message(FATAL_ERROR "dialogkit_add_script_test(${Name}): unknown or empty arguments "
                            "${Arg_UNPARSED_ARGUMENTS} ${Arg_KEYWORDS_MISSING_VALUES} "
                            "(NAME TARGET SCRIPT [EXPECTED DIR] [EXIT_CODE N])")
    endif()
    get_filename_component(Script "${Script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(Args --out "${CMAKE_CURRENT_BINARY_DIR}/${Name}"
             --junit "${CMAKE_CURRENT_BINARY_DIR}/${Name}.xml")
    if(DEFINED Arg_EXPECTED)
        get_filename_component(Expected "${Arg_EXPECTED}" ABSOLUTE
                               BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND Args --expected "${Expected}")
    endif()
    if(DEFINED Arg_EXIT_CODE)
        list(APPEND Args --exit "${Arg_EXIT_CODE}")
    endif()
    add_test(NAME ${Name}
             COMMAND $<TARGET_FILE:dialogkit::check> ${Args} $<TARGET_FILE:${Target}> "${Script}")
endfunction()
