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
    virtual ~MainThreadJobs() = default;
    MainThreadJobs(const MainThreadJobs&) = delete;
    MainThreadJobs& operator=(const MainThreadJobs&) = delete;

    // From a background thread: runs `job` on the main thread and returns once
    // it has run (true) or has been dropped because the model is gone (false).
    // What the job throws there is thrown here, in the waiting thread; where
    // the job cannot be queued (no memory for it), std::bad_alloc is thrown
    // and the job has not run. Called on the main thread, it ends the process
    // rather than wait forever.
    [[nodiscard]] bool run(std::function<void(Model&)> job);

    // From the main thread, before the model is destroyed.
    void close();

protected:
    // Queues `job` to run on the main thread, in `model`'s context; dropping
    // it unrun destroys it there. The tests' way to make queueing fail.
    virtual void post(Model* model, std::function<void()> job);

private:
    std::mutex m_mutex; // guards m_model between the check and the queueing
    Model* m_model;
};
