#pragma once

#include <cstddef>

namespace Common {

// Byte buffers of 1 KiB and more, kept by each thread for its next buffer of the same size
// class. A command's payload or reply of a few KiB would otherwise be a large allocation per
// command, and the heap merges all its freed small blocks before it serves a large one.
// Buffers come uninitialised: whoever takes one sets the bytes it uses.
class LargeBufferCache {
public:
    static const std::size_t SMALLEST = 1024;

    // Room for at least length bytes (SMALLEST or more).
    static unsigned char* take(std::size_t length)
    {
        const unsigned shelf = classOf(length);
        if (shelf < CLASSES && !t_closed) {
            Shelves& shelves = local();
            if (shelves.count[shelf] != 0)
                return shelves.buffers[shelf][--shelves.count[shelf]];
        }
        return new unsigned char[shelf < CLASSES ? SMALLEST << shelf : length];
    }

    // A buffer from take, with the length it was taken for.
    static void give(unsigned char* buffer, std::size_t length)
    {
        const unsigned shelf = classOf(length);
        if (shelf < CLASSES && !t_closed) {
            Shelves& shelves = local();
            if (shelves.count[shelf] < SLOTS) {
                shelves.buffers[shelf][shelves.count[shelf]++] = buffer;
                return;
            }
        }
        delete[] buffer;
    }

private:
    // 1, 2, 4, ... 64 KiB; larger buffers are not kept.
    static const unsigned CLASSES = 7;
    // A command holds a few buffers of a size at once (payload, retry, nested command).
    static const unsigned SLOTS = 4;

    struct Shelves {
        unsigned char* buffers[CLASSES][SLOTS] = {};
        unsigned count[CLASSES] = {};

        ~Shelves()
        {
            t_closed = true;
            for (unsigned shelf = 0; shelf < CLASSES; ++shelf)
                for (unsigned slot = 0; slot < count[shelf]; ++slot)
                    delete[] buffers[shelf][slot];
        }
    };

    static unsigned classOf(std::size_t length)
    {
        unsigned shelf = 0;
        while (shelf < CLASSES && (SMALLEST << shelf) < length)
            ++shelf;
        return shelf;
    }

    static Shelves& local()
    {
        static thread_local Shelves shelves;
        return shelves;
    }

    // Set once the thread's shelves are gone (the thread is ending): buffers freed later, by
    // objects that outlive them, go straight back to the heap.
    static inline thread_local bool t_closed = false;
};

} // namespace Common
