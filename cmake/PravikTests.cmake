# pravik_test(<name> SOURCES <files…> LIBS <targets…> [DESKTOP])
# One test program per module area, run by CTest. Tests without DESKTOP run on
# Qt's offscreen platform; DESKTOP tests run inside scripts/with-desktop (Xvfb,
# openbox, trayer, a private D-Bus session and a throw-away HOME).
function(pravik_test nom)
    cmake_parse_arguments(T "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${nom} ${T_SOURCES})
    target_link_libraries(${nom} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${nom} PRIVATE PRAVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(T_DESKTOP)
        add_test(NAME ${nom} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:${nom}>)
        set_tests_properties(${nom} PROPERTIES LABELS desktop)
    else()
        add_test(NAME ${nom} COMMAND ${nom})
        set_tests_properties(${nom} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
