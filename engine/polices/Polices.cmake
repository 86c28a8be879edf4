# The faces of the text-object families, from the pinned npm assets, compiled
# into MoteurPravik as Qt resources under :/moteur/polices/<package>/…
set(base_polices "${PRAVIK_ASSETS}/@expo-google-fonts")
set(faces_polices
    inter/500Medium/Inter_500Medium.ttf
    inter/500Medium_Italic/Inter_500Medium_Italic.ttf
    inter/600SemiBold/Inter_600SemiBold.ttf
    inter/700Bold/Inter_700Bold.ttf
    inter/700Bold_Italic/Inter_700Bold_Italic.ttf
    nunito/500Medium/Nunito_500Medium.ttf
    nunito/500Medium_Italic/Nunito_500Medium_Italic.ttf
    nunito/700Bold/Nunito_700Bold.ttf
    nunito/700Bold_Italic/Nunito_700Bold_Italic.ttf
    source-serif-4/400Regular/SourceSerif4_400Regular.ttf
    source-serif-4/400Regular_Italic/SourceSerif4_400Regular_Italic.ttf
    source-serif-4/700Bold/SourceSerif4_700Bold.ttf
    source-serif-4/700Bold_Italic/SourceSerif4_700Bold_Italic.ttf
    caveat/400Regular/Caveat_400Regular.ttf
    caveat/700Bold/Caveat_700Bold.ttf
    jetbrains-mono/400Regular/JetBrainsMono_400Regular.ttf
    jetbrains-mono/400Regular_Italic/JetBrainsMono_400Regular_Italic.ttf
    jetbrains-mono/700Bold/JetBrainsMono_700Bold.ttf
    jetbrains-mono/700Bold_Italic/JetBrainsMono_700Bold_Italic.ttf)
list(TRANSFORM faces_polices PREPEND "${base_polices}/" OUTPUT_VARIABLE fichiers_polices)
foreach(f ${fichiers_polices})
    if(NOT EXISTS "${f}")
        message(FATAL_ERROR "Police absente : ${f} (lancer scripts/install-deps)")
    endif()
endforeach()
qt_add_resources(MoteurPravik polices_moteur
    PREFIX /moteur/polices
    BASE "${base_polices}"
    FILES ${fichiers_polices})
