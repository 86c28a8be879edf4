# OpenCV from Debian: core and imgproc (resampling), dnn (the subject-lifting
# network). Debian ships no CMake config for them, so they are looked up by
# hand and gathered in imported targets. Only the subject-lifting module
# links them: the programs read it, and OpenCV's libraries, on the first
# lifting, not when they start.
find_path(OPENCV_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
find_library(OPENCV_DNN_LIBRARY opencv_dnn REQUIRED)
add_library(OpenCVImgproc INTERFACE IMPORTED GLOBAL)
target_include_directories(OpenCVImgproc SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(OpenCVImgproc INTERFACE ${OPENCV_IMGPROC_LIBRARY} ${OPENCV_CORE_LIBRARY})
add_library(OpenCVDnn INTERFACE IMPORTED GLOBAL)
target_link_libraries(OpenCVDnn INTERFACE ${OPENCV_DNN_LIBRARY} OpenCVImgproc)

add_library(pravik-detourage MODULE detourage/opencv/AnalyseOpenCV.cpp detourage/opencv/AffinageBords.cpp
                                    detourage/opencv/DecoupageOpenCV.cpp)
target_link_libraries(pravik-detourage PRIVATE OpenCVDnn Qt6::Core Qt6::Gui)
pravik_module(pravik-detourage LU_PAR MoteurPravik SOURCE detourage/SegmenteurReseau.cpp PREFIXE PRAVIK_MODULE_DETOURAGE)

# The network (U²-Net small, Apache-2.0) and its licence, fetched into the
# build tree by scripts/install-deps, are compiled in with the attribution as
# Qt resources under :/moteur/detourage/.
set(PRAVIK_RESEAU_DETOURAGE "${CMAKE_BINARY_DIR}/assets/u2netp" CACHE PATH "subject-lifting network")
foreach(f u2netp.onnx LICENSE)
    if(NOT EXISTS "${PRAVIK_RESEAU_DETOURAGE}/${f}")
        message(FATAL_ERROR "Réseau de détourage absent : ${PRAVIK_RESEAU_DETOURAGE}/${f} (lancer scripts/install-deps)")
    endif()
endforeach()
qt_add_resources(MoteurPravik reseau_detourage
    PREFIX /moteur/detourage
    BASE "${PRAVIK_RESEAU_DETOURAGE}"
    OPTIONS --no-compress
    FILES "${PRAVIK_RESEAU_DETOURAGE}/u2netp.onnx" "${PRAVIK_RESEAU_DETOURAGE}/LICENSE")
qt_add_resources(MoteurPravik avis_detourage
    PREFIX /moteur/detourage
    BASE "${CMAKE_CURRENT_LIST_DIR}"
    FILES "${CMAKE_CURRENT_LIST_DIR}/NOTICE")
