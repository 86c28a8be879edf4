# OpenCV core + imgproc from Debian, for GrabCut (subject lifting). Debian ships
# no CMake config for them, so they are looked up by hand and gathered in one
# imported target; the engine links it privately.
find_path(OPENCV_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
add_library(OpenCVImgproc INTERFACE IMPORTED GLOBAL)
target_include_directories(OpenCVImgproc INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(OpenCVImgproc INTERFACE ${OPENCV_IMGPROC_LIBRARY} ${OPENCV_CORE_LIBRARY})
target_link_libraries(MoteurPravik PRIVATE OpenCVImgproc)
