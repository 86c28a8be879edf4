# The program's symbols ":/symbols/<name>.svg": each interface symbol name that
# the shared library's table lacks, mapped to the Tabler icon drawn for it
# (outline unless marked filled/). socleva::Icon::symbol looks here after the
# library's own table.
set(icones_tabler "${PRAVIK_ASSETS}/@tabler/icons/icons")
set(table_symboles_pravik
    "cursorarrow=outline/pointer" "lasso=outline/lasso" "eraser=outline/eraser"
    "drop=outline/droplet" "eyedropper=outline/color-picker" "bandage=outline/bandage"
    "rectangle=outline/rectangle" "highlighter=outline/highlight"
    "1.circle=outline/circle-number-1" "seal=outline/rosette" "camera=outline/camera"
    "photo=outline/photo" "display=outline/device-desktop" "doc=outline/file"
    "paintbrush=outline/brush" "scribble=outline/scribble" "trash=outline/trash")

set(fichiers_symboles)
foreach(entree ${table_symboles_pravik})
    string(REPLACE "=" ";" paire "${entree}")
    list(GET paire 0 nom)
    list(GET paire 1 tabler)
    set(f "${icones_tabler}/${tabler}.svg")
    if(NOT EXISTS "${f}")
        message(WARNING "Icône absente (scripts/install-deps ?) : ${f}")
        continue()
    endif()
    set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${nom}.svg")
    list(APPEND fichiers_symboles "${f}")
endforeach()
qt_add_resources(PravikToile pravik_symboles PREFIX "/symbols" FILES ${fichiers_symboles})
