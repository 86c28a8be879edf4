# pravik_test(<name> SOURCES <files…> LIBS <targets…> [APP gui|widgets] [DESKTOP])
# One test program per module area, run by CTest. APP gives the program a
# QGuiApplication or a QApplication before the tests run (fonts, widgets, event
# loop); without it, plain gtest_main. Tests without DESKTOP run on Qt's
# offscreen platform; DESKTOP tests run inside scripts/with-desktop (Xvfb,
# openbox, trayer, a private D-Bus session and a throw-away HOME). Every test
# names the program it runs among its REQUIRED_FILES, from which
# scripts/sanitizers learns what to build for the tests it runs.

# A desktop test stops at an unanswered modal window (scripts/with-desktop);
# past this bound, for a hang of any other kind, CTest ends it. A whole test
# program of the desktop takes minutes on a loaded machine, several times as
# long under the sanitizers.
set(PRAVIK_DELAI_BUREAU 1200)
# The other tests stop at an unannounced modal window (GardeModales); a hang of
# any other kind ends here. The longest of them takes a minute or two on a
# loaded machine, several times as long under the sanitizers.
set(PRAVIK_DELAI_TESTS 900)

# Compile options of the test programs' own files only: scripts/sanitizers
# builds them unoptimised (-O0), where they take half the time to build, while
# the code under test keeps its optimisation.
set(PRAVIK_OPTIONS_TESTS "" CACHE STRING "extra compile options of the test programs' own files")

function(pravik_test nom)
    cmake_parse_arguments(T "DESKTOP" "APP" "SOURCES;LIBS" ${ARGN})
    add_executable(${nom} ${T_SOURCES})
    target_compile_options(${nom} PRIVATE ${PRAVIK_OPTIONS_TESTS})
    # Qt's texts print as text when a comparison fails.
    target_compile_options(${nom} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/cmake/AffichageTests.h>")
    target_link_libraries(${nom} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    if(T_APP STREQUAL "widgets")
        target_sources(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/principal_tests.cpp)
        target_compile_definitions(${nom} PRIVATE PRAVIK_TEST_WIDGETS)
        target_link_libraries(${nom} PRIVATE Qt6::Widgets)
    elseif(T_APP STREQUAL "gui")
        target_sources(${nom} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/principal_tests.cpp)
        target_link_libraries(${nom} PRIVATE Qt6::Gui)
    else()
        target_link_libraries(${nom} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${nom} PRIVATE PRAVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(T_DESKTOP)
        add_test(NAME ${nom} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:${nom}>)
        set_tests_properties(${nom} PROPERTIES LABELS desktop TIMEOUT ${PRAVIK_DELAI_BUREAU})
    else()
        add_test(NAME ${nom} COMMAND ${nom})
        set_tests_properties(${nom} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${PRAVIK_DELAI_TESTS})
    endif()
    set_tests_properties(${nom} PROPERTIES REQUIRED_FILES $<TARGET_FILE:${nom}>)
endfunction()
