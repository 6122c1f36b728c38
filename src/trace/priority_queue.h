// The members of the hierarchy that a ray has yet to open, nearest first.
#pragma once

#include <span>

#include "core/errors.h"
#include "core/statistics.h"
#include "trace/hierarchy.h"

namespace vistrel {

struct QueueEntry {
    double t;  // where the ray enters the member's slabs
    Member member;
};

// A binary heap in the slots from 1 on. How it breaks ties decides which of two coincident surfaces is seen.
struct PriorityQueue {
    std::span<QueueEntry> slots;
    size_t count = 0;
};

inline void insert_queue_entry(PriorityQueue& queue, const QueueEntry& entry) {
    size_t hole = ++queue.count;
    ++statistics.queue_inserts;
    statistics.queue_max = std::max<Counter>(statistics.queue_max, hole);
    if (hole >= queue.slots.size()) {
        fatal(stderr, "Exhausted priority queue space, %zu too small\nSet 'max_queue_size' in VISTREL.INI to correct\n",
              queue.slots.size());
    }
    for (; hole > 1 && queue.slots[hole / 2].t > entry.t; hole /= 2) queue.slots[hole] = queue.slots[hole / 2];
    queue.slots[hole] = entry;
}

// The queue must not be empty.
inline QueueEntry delete_queue_min(PriorityQueue& queue) {
    const QueueEntry nearest = queue.slots[1];
    const QueueEntry last = queue.slots[queue.count--];
    size_t hole = 1;
    for (size_t child = 2; child <= queue.count; child = 2 * hole) {
        if (child < queue.count && queue.slots[child + 1].t <= queue.slots[child].t) ++child;
        if (queue.slots[child].t >= last.t) break;
        queue.slots[hole] = queue.slots[child];
        hole = child;
    }
    queue.slots[hole] = last;
    return nearest;
}

}  // namespace vistrel
