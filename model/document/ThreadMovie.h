#pragma once

// A background work builds into a movie of its own: for the scope's life the
// calling thread's current movie (GetCurrentMovie) is that movie, so new
// elements take their ids from it, and every other thread keeps the
// workspace's current movie. The movie stays out of the workspace's list
// until it is handed over on the user-interface thread, so no other thread
// can reach it meanwhile.

class CMovieModel;

class CThreadMovieScope
{
public:
    explicit CThreadMovieScope(CMovieModel* movie);
    ~CThreadMovieScope();
    CThreadMovieScope(const CThreadMovieScope&) = delete;
    CThreadMovieScope& operator=(const CThreadMovieScope&) = delete;

private:
    CMovieModel* m_outer;
};
