#pragma once

namespace pravik {

// How long after a window comes on screen the work it may soon need is
// readied in the background: long enough for it to be painted first. Both
// programs wait as long.
inline constexpr int delaiPreparationMs = 1000;

}  // namespace pravik
