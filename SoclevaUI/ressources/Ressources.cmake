# The resource bundle ":/Socleva_SoclevaUI.bundle": Inter's static faces in
# "Fonts", the icon images "flex-<name>.svg", the texts "Localisable.json" and the symbol table — each
# interface symbol name mapped to the Tabler icon drawn for it.
set(polices_inter "${PRAVIK_ASSETS}/@expo-google-fonts/inter")
set(icones_tabler "${PRAVIK_ASSETS}/@tabler/icons/icons")
set(fichiers_bundle)

function(socleva_ressource source alias)
    if(NOT EXISTS "${source}")
        message(WARNING "Ressource absente (scripts/install-deps ?) : ${source}")
        return()
    endif()
    set_source_files_properties("${source}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    set(fichiers_bundle ${fichiers_bundle} "${source}" PARENT_SCOPE)
endfunction()

foreach(face 300Light 400Regular 500Medium 600SemiBold 700Bold)
    socleva_ressource("${polices_inter}/${face}/Inter_${face}.ttf" "Fonts/Inter_${face}.ttf")
endforeach()

# symbol name → Tabler icon (outline unless marked filled/)
set(table_symboles
    "circle=outline/circle" "square=outline/square" "app=outline/app-window"
    "xmark=outline/x" "checkmark=outline/check" "plus=outline/plus" "minus=outline/minus"
    "eye=outline/eye" "eye.slash=outline/eye-off" "chevron.down=outline/chevron-down"
    "arrow.up=outline/arrow-up" "arrow.down=outline/arrow-down"
    "arrow.up.right=outline/arrow-up-right" "arrow.up.forward.app=outline/external-link"
    "arrow.uturn.backward=outline/arrow-back-up" "arrow.uturn.forward=outline/arrow-forward-up"
    "square.on.square=outline/copy" "doc.on.doc=outline/files"
    "square.and.arrow.up=outline/upload" "square.and.arrow.down=outline/download"
    "camera.viewfinder=outline/capture" "text.viewfinder=outline/text-scan-2"
    "hand.draw=outline/hand-finger" "paintbrush.pointed=outline/brush" "pin=outline/pin"
    "line.diagonal=outline/line" "rectangle.fill=filled/square" "rectangle.dashed=outline/square-dashed"
    "rectangle.portrait=outline/rectangle-vertical" "wand.and.stars=outline/wand"
    "slider.horizontal.3=outline/adjustments-horizontal" "square.3.layers.3d=outline/stack-2"
    "drop.halffull=outline/droplet-half" "squareshape.split.3x3=outline/grid-3x3"
    "textformat=outline/typography" "info.circle=outline/info-circle"
    "exclamationmark.triangle=outline/alert-triangle" "folder=outline/folder"
    "magnifyingglass=outline/search" "heart.fill=filled/heart")
# The library's own template images, "flex-<name>".
set(images_flex "close-circle=outline/circle-x")

# Each "name=tabler" entry of `table` becomes the resource <prefixe><name>.svg.
function(socleva_icones prefixe)
    foreach(entree ${ARGN})
        string(REPLACE "=" ";" paire "${entree}")
        list(GET paire 0 nom)
        list(GET paire 1 tabler)
        socleva_ressource("${icones_tabler}/${tabler}.svg" "${prefixe}${nom}.svg")
    endforeach()
    set(fichiers_bundle ${fichiers_bundle} PARENT_SCOPE)
endfunction()
socleva_icones("symbols/" ${table_symboles})
socleva_icones("flex-" ${images_flex})

# The library's own interface texts, by key.
socleva_ressource("${CMAKE_CURRENT_SOURCE_DIR}/ressources/Localisable.json" "Localisable.json")

qt_add_resources(SoclevaUI socleva_bundle
    PREFIX "/Socleva_SoclevaUI.bundle"
    FILES ${fichiers_bundle})
