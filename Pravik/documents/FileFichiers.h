#pragma once

class QThreadPool;

namespace pravik {

// The threads documents are decoded and saved on: a pool of our own, apart
// from Qt's global one. Qt's image code (scaling, conversions, large fills)
// splits its work into tasks on the global pool and waits for them: a save
// holding a thread of that pool while waiting on such work would, with one
// thread in the pool, wait for tasks queued behind itself.
QThreadPool& fileFichiers();

}  // namespace pravik
