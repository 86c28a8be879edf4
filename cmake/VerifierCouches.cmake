# cmake -DCARTE=<map> -DRACINE=<source tree> -P VerifierCouches.cmake
#
# Fails when a source of a library of the tree includes a header of a library
# that its own does not link (Couches.cmake writes the map): a lower layer
# reaching up, a cycle in the making, or a link that a library leaves to
# another one. Within one library, a folder may include only its own and the
# folders ranked below it: they then include each other in no circle. Every
# include is read as the compiler finds it, quoted or angled, from the root of
# the tree or (quoted) beside the including file, "../" and all. The tests
# belong to no library and are not read.
cmake_minimum_required(VERSION 3.25)
cmake_path(SET RACINE NORMALIZE "${RACINE}/")

# The map: "dossier <path from the root> <target> <rank>" for each folder (or
# single file) of a library, "liens <target> <targets it may include>".
file(STRINGS ${CARTE} lignes)
set(sommets)
foreach(ligne ${lignes})
    separate_arguments(mots UNIX_COMMAND "${ligne}")
    list(POP_FRONT mots sorte nom)
    if(sorte STREQUAL "dossier")
        list(GET mots 0 "cible_${nom}")
        list(GET mots 1 "rang_${nom}")
        string(REGEX REPLACE "/.*" "" sommet "${nom}")
        list(APPEND sommets ${sommet})
    else()
        set("liens_${nom}" ${mots})
    endif()
endforeach()
list(REMOVE_DUPLICATES sommets)

# The deepest entry of the map that is `chemin` or holds it; empty when none.
function(entree_de chemin sortie)
    while(NOT DEFINED "cible_${chemin}")
        if(NOT chemin MATCHES "/")
            set(${sortie} "" PARENT_SCOPE)
            return()
        endif()
        string(REGEX REPLACE "/[^/]*$" "" chemin "${chemin}")
    endwhile()
    set(${sortie} ${chemin} PARENT_SCOPE)
endfunction()

# The file of the tree that `#include <delimiteur>entete` in `fichier` names,
# by its path from the root; empty when it names none (a header of Qt, of the
# system…). A quoted name is looked for beside the including file first.
function(entete_inclus fichier delimiteur entete sortie)
    set(essais ${entete})
    if(delimiteur STREQUAL "\"")
        cmake_path(GET fichier PARENT_PATH dossier)
        list(PREPEND essais "${dossier}/${entete}")
    endif()
    set(${sortie} "" PARENT_SCOPE)
    foreach(essai ${essais})
        cmake_path(SET chemin NORMALIZE "${RACINE}${essai}")
        if(EXISTS "${chemin}" AND NOT IS_DIRECTORY "${chemin}")
            cmake_path(IS_PREFIX RACINE "${chemin}" dans_l_arbre)
            if(dans_l_arbre)
                cmake_path(RELATIVE_PATH chemin BASE_DIRECTORY "${RACINE}")
                set(${sortie} "${chemin}" PARENT_SCOPE)
            endif()
            return()
        endif()
    endforeach()
endfunction()

set(fautes)
foreach(sommet ${sommets})
    file(GLOB_RECURSE fichiers RELATIVE ${RACINE} ${RACINE}${sommet}/*.h ${RACINE}${sommet}/*.cpp)
    list(FILTER fichiers EXCLUDE REGEX "(^|/)tests/")
    foreach(fichier ${fichiers})
        entree_de(${fichier} entree)
        if(NOT entree)
            list(APPEND fautes "${fichier} : son dossier n'appartient à aucune bibliothèque")
            continue()
        endif()
        set(source ${cible_${entree}})
        file(STRINGS ${RACINE}${fichier} inclusions REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(inclusion ${inclusions})
            string(REGEX MATCH "include[ \t]*([<\"])([^>\"]+)" trouve "${inclusion}")
            entete_inclus(${fichier} "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" entete)
            if(NOT entete)
                continue()
            endif()
            entree_de(${entete} entree_cible)
            if(NOT entree_cible)
                continue()  # a header of the tests or of the build
            endif()
            set(cible ${cible_${entree_cible}})
            if(NOT cible STREQUAL source AND NOT cible IN_LIST liens_${source})
                list(APPEND fautes "${fichier} (${source}) inclut ${entete} (${cible}), que ${source} ne lie pas")
            elseif(cible STREQUAL source AND rang_${entree_cible} GREATER rang_${entree})
                list(APPEND fautes
                     "${fichier} (${entree}) inclut ${entete} (${entree_cible}, au-dessus dans ${source})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(fautes)
    list(JOIN fautes "\n  " liste)
    message(FATAL_ERROR "Inclusions contraires aux couches de l'arbre :\n  ${liste}")
endif()
