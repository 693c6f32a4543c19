#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace miragedots {

// Calls make(i) for i from `begin` to `end` - 1 on up to `threads` worker
// threads, at most `window` ahead of the one being delivered (so that many
// made frames are held at most), and deliver(i, made) on this thread in
// order; the first delivery that answers false stops the handing out of
// frames, and its answer is the result. One thread asked for, or none to be
// had: this thread makes each frame in turn. Shared by the frame sequence
// and the join of frames into one animation.
template <class Frame, class Make, class Deliver>
bool MakeInOrder(size_t begin, size_t end, int threads, size_t window, const Make& make, const Deliver& deliver)
{
    const size_t count = end;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Frame>> made(count);
    size_t nextToMake = begin;
    size_t nextToDeliver = begin;
    bool stopped = false;
    const auto worker = [&] {
        for (;;) {
            size_t index = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopped || nextToMake >= count || nextToMake < nextToDeliver + window; });
                if (stopped || nextToMake >= count) return;
                index = nextToMake++;
            }
            auto frame = std::make_unique<Frame>(make(index));
            std::lock_guard lock(mutex);
            made[index] = std::move(frame);
            changed.notify_all();
        }
    };
    const int helpers = threads > 1 ? threads : 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < helpers; ++t) {
        try {
            workers.emplace_back(worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    bool delivered = true;
    if (workers.empty()) {
        for (size_t i = begin; i < count && delivered; ++i) {
            Frame frame = make(i);
            delivered = deliver(i, frame);
        }
        return delivered;
    }
    for (size_t i = begin; i < count && delivered; ++i) {
        std::unique_ptr<Frame> frame;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return made[i] != nullptr; });
            frame = std::move(made[i]);
        }
        delivered = deliver(i, *frame);
        std::lock_guard lock(mutex);
        nextToDeliver = i + 1;
        stopped = !delivered;
        changed.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    return delivered;
}

}  // namespace miragedots
