#pragma once

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Reads items one by one on a thread of its own, works on them on several
// threads at once and hands the results over on the calling thread in the
// order the items were read. At most `depth` items are in hand at a time,
// read and not yet handed over, so memory stays bounded however many come.
template<typename Item, typename Result>
class OrderedPipeline
{
public:
    enum Outcome {
        // Every item read was worked on and handed over; reading ended,
        // at the end of the input or because read failed.
        Finished,
        // take refused a result; the rest were dropped.
        Refused,
        // Memory ran out, for an item, a result or a thread; the rest were
        // dropped.
        OutOfMemory,
    };

    // read(Item &) returns false when there are no more items; work(Item &&)
    // returns the Result and may throw std::bad_alloc; take(Result &&)
    // returns false to stop everything.
    template<typename Read, typename Work, typename Take>
    static Outcome run(int workers, int depth, Read read, Work work, Take take)
    {
        OrderedPipeline pipeline(depth);
        std::vector<std::thread> threads;
        threads.reserve(size_t(workers) + 1);
        try {
            threads.emplace_back([&] { pipeline.readAll(read); });
            for (int i = 0; i < workers; ++i)
                threads.emplace_back([&] { pipeline.workAll(work); });
        } catch (const std::system_error &) {
            // Fewer threads do the work; without a reader and a worker,
            // the memory for a thread's stack was not there.
            if (threads.size() < 2)
                pipeline.stopAll(OutOfMemory);
        }
        pipeline.takeAll(take);
        for (std::thread &thread : threads)
            thread.join();
        return pipeline.m_outcome;
    }

private:
    enum class State { Empty, Ready, Working, Done };

    struct Slot
    {
        State state = State::Empty;
        Item item;
        Result result;
    };

    explicit OrderedPipeline(int depth) : m_slots(size_t(depth)) {}

    Slot &slot(long long sequence) { return m_slots[size_t(sequence % (long long)m_slots.size())]; }

    template<typename Read>
    void readAll(Read &read)
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stopped || m_read - m_taken < (long long)m_slots.size(); });
                if (m_stopped)
                    break;
            }
            Item item;
            const bool got = guarded([&] { return read(item); });
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!got)
                break;
            Slot &s = slot(m_read++);
            s.item = std::move(item);
            s.state = State::Ready;
            m_changed.notify_all();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readingDone = true;
        m_changed.notify_all();
    }

    template<typename Work>
    void workAll(Work &work)
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopped || m_worked < m_read || m_readingDone; });
            if (m_stopped || m_worked == m_read)
                return;
            const long long sequence = m_worked++;
            Item item = std::move(slot(sequence).item);
            slot(sequence).state = State::Working;
            lock.unlock();
            Result result;
            const bool worked = guarded([&] {
                result = work(std::move(item));
                return true;
            });
            lock.lock();
            if (worked) {
                slot(sequence).result = std::move(result);
                slot(sequence).state = State::Done;
            }
            m_changed.notify_all();
        }
    }

    template<typename Take>
    void takeAll(Take &take)
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stopped || slot(m_taken).state == State::Done || (m_readingDone && m_taken == m_read);
            });
            if (m_stopped || slot(m_taken).state != State::Done)
                return;
            Result result = std::move(slot(m_taken).result);
            slot(m_taken).state = State::Empty;
            lock.unlock();
            guarded([&] {
                if (!take(std::move(result))) {
                    std::lock_guard<std::mutex> refusing(m_mutex);
                    stop(Refused);
                }
                return true;
            });
            lock.lock();
            ++m_taken;
            m_changed.notify_all();
        }
    }

    // Runs step; memory running out on any thread stops them all.
    template<typename Step>
    bool guarded(Step step)
    {
        try {
            return step();
        } catch (const std::bad_alloc &) {
            stopAll(OutOfMemory);
            return false;
        }
    }

    void stopAll(Outcome outcome)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stop(outcome);
        m_changed.notify_all();
    }

    void stop(Outcome outcome)
    {
        if (!m_stopped)
            m_outcome = outcome;
        m_stopped = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Slot> m_slots;
    long long m_read = 0;
    long long m_worked = 0;
    long long m_taken = 0;
    bool m_readingDone = false;
    bool m_stopped = false;
    Outcome m_outcome = Finished;
};
