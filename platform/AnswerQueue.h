#pragma once
// How and when a desktop stand-in answers: the real SDKs answer later, sometimes from their own
// threads, sometimes never. Every answer runs on the main thread, in the frame loop, except the ones
// a test asks to be immediate (inside the call). Answers still pending when the runtime goes are
// dropped, never run.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

enum class Delivery {
    Immediate,        // inside the call that asked
    AfterFrames,      // at the start of the frame that many frames later (1: the next frame)
    FromWorkerThread, // a worker thread hands it over; it runs on a later frame
    Never,            // the answer never comes
};

class AnswerTiming {
public:
    AnswerTiming() {}
    AnswerTiming(Delivery delivery, int frames) : delivery_(delivery), frames_(frames < 1 ? 1 : frames) {}
    static AnswerTiming immediate() { return AnswerTiming(Delivery::Immediate, 1); }
    static AnswerTiming nextFrame() { return AnswerTiming(Delivery::AfterFrames, 1); }
    static AnswerTiming afterFrames(int frames) { return AnswerTiming(Delivery::AfterFrames, frames); }
    static AnswerTiming fromWorkerThread() { return AnswerTiming(Delivery::FromWorkerThread, 1); }
    static AnswerTiming never() { return AnswerTiming(Delivery::Never, 1); }
    Delivery delivery() const { return delivery_; }
    int frames() const { return frames_; }

private:
    Delivery delivery_ = Delivery::AfterFrames;
    int frames_ = 1;
};

class AnswerQueue {
public:
    AnswerQueue() {}
    ~AnswerQueue() { close(); }
    AnswerQueue(const AnswerQueue&) = delete;
    AnswerQueue& operator=(const AnswerQueue&) = delete;

    // Main thread.
    void deliver(const AnswerTiming& timing, std::function<void()> answer);
    // Any thread: runs on the main thread at the start of the next frame.
    void post(std::function<void()> answer);
    // Main thread, once per frame: runs what is due. Answers queued while running wait a frame.
    void runDue();
    size_t pendingCount() const;
    // Joins the workers and drops what is pending.
    void close();

private:
    struct Delayed {
        int framesLeft;
        std::function<void()> answer;
    };
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<Delayed> delayed_;
    std::vector<std::thread> workers_;
    size_t workersPending_ = 0; // guarded by mutex_
};

} // namespace platform
