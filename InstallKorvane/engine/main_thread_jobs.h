#pragma once

#include <functional>
#include <mutex>

class Model;

// The install task's only way to the model: jobs run on the main thread, in
// the model's context, while the task waits for each. Shared by the model and
// its install tasks, so it outlives whichever goes first. Once the model is
// destroyed (or the application is taken down with it) no job runs any more,
// and a job already queued is dropped rather than left waiting.
class MainThreadJobs {
public:
    explicit MainThreadJobs(Model* model)
        : m_model(model) {}
    MainThreadJobs(const MainThreadJobs&) = delete;
    MainThreadJobs& operator=(const MainThreadJobs&) = delete;

    // From a background thread: runs `job` on the main thread and returns once
    // it has run (true) or has been dropped because the model is gone (false).
    // Called on the main thread, it ends the process rather than wait forever.
    bool run(std::function<void(Model&)> job);

    // From the main thread, before the model is destroyed.
    void close();

private:
    std::mutex m_mutex; // guards m_model between the check and the queueing
    Model* m_model;
};
