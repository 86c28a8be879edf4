# What `cmake --install` writes besides the programs.
include(GNUInstallDirs)

# pravik_installer_modele(<template> <destination> <program>)
# Installs a template (a desktop entry, a bus ".service" file) whose
# "@PRAVIK_EXEC@" names <program> in the bin folder of the prefix given at
# install time (`cmake --install --prefix P`), not the prefix of configure time.
function(pravik_installer_modele modele destination programme)
    get_filename_component(modele "${modele}" ABSOLUTE)
    get_filename_component(nom "${modele}" NAME_WLE)
    install(CODE "set(modele \"${modele}\")
                  set(cible \"${destination}/${nom}\")
                  set(exec \"${CMAKE_INSTALL_BINDIR}/${programme}\")")
    install(CODE [[
        set(exec "${CMAKE_INSTALL_PREFIX}/${exec}")
        if(exec MATCHES " ")
            set(exec "\"${exec}\"")  # one argument, as desktop entries and the bus read Exec
        endif()
        file(READ "${modele}" contenu)
        string(REPLACE "@PRAVIK_EXEC@" "${exec}" contenu "${contenu}")
        set(cible "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${cible}")
        message(STATUS "Installing: ${cible}")
        file(WRITE "${cible}" "${contenu}")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${cible}")
    ]])
endfunction()

# The licences and notices of what the programs carry inside them: the fonts
# (SIL Open Font License), the Tabler icons (MIT) and the subject-lifting
# network (Apache 2.0, with its attribution). Called once every module is known.
function(pravik_installer_licences)
    set(licences ${CMAKE_INSTALL_DATADIR}/doc/fr.tulza.pravik/licences)
    foreach(famille caveat instrument-sans instrument-serif inter jetbrains-mono nunito source-serif-4)
        install(FILES ${PRAVIK_ASSETS}/@expo-google-fonts/${famille}/LICENSE_FONT
                DESTINATION ${licences}/polices RENAME ${famille}.txt)
    endforeach()
    install(FILES ${PRAVIK_ASSETS}/@tabler/icons/LICENSE DESTINATION ${licences}/icones RENAME tabler.txt)
    install(FILES ${PRAVIK_RESEAU_DETOURAGE}/LICENSE DESTINATION ${licences}/reseau RENAME u2netp.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/engine/detourage/NOTICE DESTINATION ${licences}/reseau RENAME NOTICE.txt)
endfunction()

# pravik_module(<module> LU_PAR <target> SOURCE <source> PREFIXE <prefix>)
# A part of a program kept in a module of its own (read on first use): the
# module goes into the library folder of the prefix, and <source>, the file of
# <target> that reads it, is told where it lies: <prefix>_INSTALLE from the
# program's folder, <prefix>_CONSTRUCTION in the build tree.
function(pravik_module module)
    cmake_parse_arguments(M "" "LU_PAR;SOURCE;PREFIXE" "" ${ARGN})
    target_include_directories(${module} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${module} PRIVATE -Wall -Wextra)
    install(TARGETS ${module} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/fr.tulza.pravik)
    file(RELATIVE_PATH depuis_programme "${CMAKE_INSTALL_FULL_BINDIR}"
         "${CMAKE_INSTALL_FULL_LIBDIR}/fr.tulza.pravik/$<TARGET_FILE_NAME:${module}>")
    set_source_files_properties(${M_SOURCE} PROPERTIES COMPILE_DEFINITIONS
        "${M_PREFIXE}_INSTALLE=\"${depuis_programme}\";${M_PREFIXE}_CONSTRUCTION=\"$<TARGET_FILE:${module}>\"")
    add_dependencies(${M_LU_PAR} ${module})
endfunction()
