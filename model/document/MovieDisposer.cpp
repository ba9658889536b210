/*
 * Passes replaced movies from the calling thread to one worker through a single slot. Dispose
 * fills the slot; Run empties it, frees the movie outside the lock and reports back. Dispose,
 * Drain and Run wait on the same condition variable for different conditions, so each change wakes
 * all waiters.
 */
#include "model/document/MovieDisposer.h"

#include "model/movie/MovieModel.h"

CMovieDisposer::~CMovieDisposer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CMovieDisposer::Dispose(std::unique_ptr<CMovieModel> movie)
{
    if (!movie)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        m_thread = std::thread(&CMovieDisposer::Run, this);
    m_changed.wait(lock, [this] { return !m_waiting; });
    m_waiting = std::move(movie);
    lock.unlock();
    m_changed.notify_all();
}

void CMovieDisposer::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_waiting && !m_freeing; });
}

void CMovieDisposer::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_waiting || m_stopping; });
        // Testing the slot rather than the stop flag lets a movie still waiting at shutdown be
        // freed before the thread ends.
        if (!m_waiting)
            return;
        std::unique_ptr<CMovieModel> movie = std::move(m_waiting);
        m_freeing = true;
        lock.unlock();
        // Room for the next one while this one is freed.
        m_changed.notify_all();
        movie.reset();
        lock.lock();
        m_freeing = false;
        m_changed.notify_all();
    }
}

CMovieDisposer& GetMovieDisposer()
{
    static CMovieDisposer disposer;
    return disposer;
}
