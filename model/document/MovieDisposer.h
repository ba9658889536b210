#pragma once

// Frees movies that were replaced (the movie an undo step read over) on a
// thread of its own, so that the step does not wait while a large movie's
// objects go back to the heap. A movie handed over must be detached: out of
// the workspace's list, and reached by nothing else, since the user-interface
// thread goes on with the new movie while the old one is freed.
//
// At most one movie waits while another is being freed: a further hand-over
// waits for room, so that quick undo steps never pile up old movies.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CMovieModel;

class CMovieDisposer
{
public:
    CMovieDisposer() = default;
    // Frees what is still waiting and ends the thread.
    ~CMovieDisposer();
    CMovieDisposer(const CMovieDisposer&) = delete;
    CMovieDisposer& operator=(const CMovieDisposer&) = delete;

    void Dispose(std::unique_ptr<CMovieModel> movie);
    // Returns once every movie handed over is freed.
    void Drain();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<CMovieModel> m_waiting;
    bool m_freeing = false;
    bool m_stopping = false;
    // Started by the first hand-over.
    std::thread m_thread;
};

// The disposer of the process; it lives until the statics are destroyed, and
// its destruction frees what is left before the program ends.
CMovieDisposer& GetMovieDisposer();
