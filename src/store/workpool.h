#pragma once

#include <functional>

namespace lumo {

// Threads that read and hash the works of one list: LUMO_THREADS when it holds a whole
// number of 1 or more (1: everything on the calling thread), else one per core.
int workThreads();

// Called on the calling thread about ten times a second while a long run goes on, with
// the number of items finished and the total.
using WorkTick = std::function<void(int done, int total)>;

// Calls work(i) for every i in [0, count) on the work threads; the calling thread works
// too and returns when every item has run. Results belong in slots the caller keeps per
// index, so that their order is the order of i whatever thread ran them. When items
// throw, the exception of the smallest i is rethrown at the end, the one a plain loop
// would have met first. work must only read files: no file is written from a pool.
void forEachWork(int count, const std::function<void(int)> &work, const WorkTick &tick = {});

} // namespace lumo
