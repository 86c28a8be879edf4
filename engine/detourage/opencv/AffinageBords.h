#pragma once

#include <opencv2/core/mat.hpp>

namespace moteur {

// Brings the network's answer onto the picture's edges with a guided filter:
// within a window, the answer becomes the linear function of the colours that
// best follows it, so that an edge the network placed a few pixels off moves
// onto the colour edge nearby, while flat regions keep their answer.
// `couleurs` is the picture reduced for the analysis (B, G, R as floats from 0
// to 1), `carte` the answer at that size (floats from 0 to 1), changed in
// place. The window is a share of the picture, not a number of pixels, and
// the result changes smoothly with the picture: the same scene given at any
// size gets the same edges.
void affinerBords(const cv::Mat& couleurs, cv::Mat& carte);

}  // namespace moteur
