// The members of the hierarchy that a ray has yet to open, by the distance at which it enters them.
#pragma once

#include <cstddef>

#include "trace/hierarchy.h"

namespace vistrel {

// A binary heap in the slots from 1 on. How it breaks ties decides which of two coincident surfaces is seen.
struct PriorityQueue {
    double* keys;  // slot 0 holds minus infinity, above which nothing rises
    Member* members;
    size_t count = 0;

    double nearest_key() const { return keys[1]; }

    void put(size_t slot, double key, Member member) const {
        keys[slot] = key;
        members[slot] = member;
    }
};

// There must be room.
inline void insert_queue_entry(PriorityQueue& queue, double key, Member member) {
    size_t hole = ++queue.count;
    for (; queue.keys[hole / 2] > key; hole /= 2) queue.put(hole, queue.keys[hole / 2], queue.members[hole / 2]);
    queue.put(hole, key, member);
}

// The queue must not be empty.
inline Member delete_queue_min(PriorityQueue& queue) {
    const Member nearest = queue.members[1];
    const double key = queue.keys[queue.count];
    const Member member = queue.members[queue.count--];
    size_t hole = 1;
    // The slot just given up still holds the key that is sinking, so it can pass for a sibling that stops it.
    for (size_t child = 2; child <= queue.count; child = 2 * hole) {
        if (queue.keys[child + 1] <= queue.keys[child]) ++child;  // a branch is guessed sooner than a select waits
        if (queue.keys[child] >= key) break;
        queue.put(hole, queue.keys[child], queue.members[child]);
        hole = child;
    }
    queue.put(hole, key, member);
    return nearest;
}

}  // namespace vistrel
