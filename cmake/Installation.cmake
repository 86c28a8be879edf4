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
