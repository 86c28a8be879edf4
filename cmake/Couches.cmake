# The layers of the tree: each library takes whole folders (see
# Pravik/CMakeLists.txt for the layers of Pravik/), and
# pravik_verifier_couches() adds the check that no source includes a header
# of a library that its own does not link, nor of a folder of its own library
# placed above its own.

# pravik_couches(<target> DOSSIERS <paths from the root…>): the folders (or
# single files) whose sources build <target>, listed from the bottom: each may
# include the ones before it, never the ones after, so that they include each
# other in no circle either. A file belongs to the deepest one that holds it.
function(pravik_couches cible)
    cmake_parse_arguments(C "" "" "DOSSIERS" ${ARGN})
    set(rang 0)
    foreach(dossier ${C_DOSSIERS})
        set_property(GLOBAL APPEND PROPERTY PRAVIK_DOSSIERS "${dossier}=${cible}=${rang}")
        math(EXPR rang "${rang} + 1")
    endforeach()
endfunction()

# pravik_bibliotheque(<name> DOSSIERS <folders…>): a static library of Pravik/
# made of the sources of these folders and their subfolders, listed from the
# bottom as pravik_couches() takes them.
function(pravik_bibliotheque nom)
    cmake_parse_arguments(B "" "" "DOSSIERS" ${ARGN})
    set(sources)
    foreach(dossier ${B_DOSSIERS})
        file(GLOB_RECURSE trouvees CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dossier}/*.cpp)
        list(APPEND sources ${trouvees})
    endforeach()
    file(RELATIVE_PATH ici ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    list(TRANSFORM B_DOSSIERS PREPEND "${ici}/")
    pravik_couches(${nom} DOSSIERS ${B_DOSSIERS})
    add_library(${nom} STATIC ${sources})
    set_target_properties(${nom} PROPERTIES AUTOMOC ON)
    target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${nom} PRIVATE -Wall -Wextra)
endfunction()

# The targets whose headers a target's sources may include: those it links,
# and what they link publicly.
function(pravik_liens cible sortie)
    get_target_property(a_voir ${cible} LINK_LIBRARIES)
    set(vues)
    while(a_voir)
        list(POP_FRONT a_voir t)
        if(NOT TARGET "${t}" OR t IN_LIST vues)
            continue()
        endif()
        list(APPEND vues ${t})
        get_target_property(suite ${t} INTERFACE_LINK_LIBRARIES)
        if(suite)
            list(APPEND a_voir ${suite})
        endif()
    endwhile()
    set(${sortie} ${vues} PARENT_SCOPE)
endfunction()

# Once every target exists: writes the map of folders and links, and checks
# the sources against it in every build (target couches) and in the tests
# (couches_pravik; test_couches plants includes it must refuse).
function(pravik_verifier_couches)
    pravik_couches(MoteurPravik DOSSIERS engine)
    pravik_couches(DesignTokens DOSSIERS design-tokens)
    pravik_couches(SoclevaUI DOSSIERS SoclevaUI)
    pravik_couches(SoclevaVelmora DOSSIERS SoclevaVelmora)
    pravik_couches(IconesPravik DOSSIERS Pravik/icones)
    pravik_couches(pravik-icones DOSSIERS Pravik/icones/outil)
    pravik_couches(pravik DOSSIERS Pravik/programme)
    pravik_couches(AssistantCapture DOSSIERS PravikCapture/plateforme PravikCapture/Capture PravikCapture/Texte
                                             PravikCapture/Annotation PravikCapture/main)
    pravik_couches(pravik-capture DOSSIERS PravikCapture/main.cpp)

    get_property(dossiers GLOBAL PROPERTY PRAVIK_DOSSIERS)
    set(carte)
    set(cibles)
    foreach(entree ${dossiers})
        string(REPLACE "=" ";" champs "${entree}")
        list(GET champs 1 cible)
        list(JOIN champs " " entree)
        string(APPEND carte "dossier ${entree}\n")
        list(APPEND cibles ${cible})
    endforeach()
    list(REMOVE_DUPLICATES cibles)
    list(JOIN cibles "|" de_l_arbre)
    foreach(cible ${cibles})
        pravik_liens(${cible} liens)
        list(FILTER liens INCLUDE REGEX "^(${de_l_arbre})$")
        list(JOIN liens " " liens)
        string(APPEND carte "liens ${cible} ${liens}\n")
    endforeach()
    set(fichier_carte ${CMAKE_BINARY_DIR}/couches-pravik.txt)
    file(WRITE ${fichier_carte} "${carte}")
    set(commande ${CMAKE_COMMAND} -DCARTE=${fichier_carte} -DRACINE=${PROJECT_SOURCE_DIR}
                 -P ${PROJECT_SOURCE_DIR}/cmake/VerifierCouches.cmake)
    add_custom_target(couches ALL COMMAND ${commande} COMMENT "Couches de Pravik" VERBATIM)
    add_test(NAME couches_pravik COMMAND ${commande})
    set_tests_properties(couches_pravik PROPERTIES TIMEOUT ${PRAVIK_DELAI_TESTS})
    pravik_test(test_couches SOURCES ${PROJECT_SOURCE_DIR}/cmake/tests/test_couches.cpp LIBS Qt6::Core)
    target_compile_definitions(test_couches PRIVATE COMMANDE_CMAKE="${CMAKE_COMMAND}" CARTE_COUCHES="${fichier_carte}")
endfunction()
