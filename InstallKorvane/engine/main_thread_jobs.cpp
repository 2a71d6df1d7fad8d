#include "main_thread_jobs.h"

#include "model.h"

#include <QMetaObject>
#include <QThread>

#include <exception>
#include <future>
#include <memory>

namespace {

// Answers the waiting task once: true when the job ran, false when it was
// destroyed unrun (its event discarded with the model or the application).
class Completion {
public:
    Completion() = default;
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    ~Completion() {
        if (!m_answered)
            m_answer.set_value(false);
    }

    std::future<bool> future() { return m_answer.get_future(); }
    void ran() {
        m_answered = true;
        m_answer.set_value(true);
    }
    void threw(std::exception_ptr error) {
        m_answered = true;
        m_answer.set_exception(std::move(error));
    }

private:
    std::promise<bool> m_answer;
    bool m_answered = false;
};

} // namespace

bool MainThreadJobs::run(std::function<void(Model&)> job) {
    auto completion = std::make_shared<Completion>();
    std::future<bool> answer = completion->future();
    {
        const std::lock_guard lock(m_mutex);
        if (!m_model)
            return false;
        // There it would wait for a job that only it could run.
        if (QThread::currentThread() == m_model->thread())
            qFatal("MainThreadJobs::run() called on the main thread");
        // Queued, not blocking: the lock must not be held while the main thread
        // is awaited, and a blocking call could wait forever on an event loop
        // that has already ended.
        // The queued job holds the only reference to its completion, so that
        // dropping the job answers the task.
        // What the job throws goes back to the waiting thread, which can end
        // the install with it; thrown into the event loop, it would end the
        // process.
        Model* model = m_model;
        post(model, [model, completion = std::move(completion), job = std::move(job)] {
            try {
                job(*model);
            } catch (...) {
                completion->threw(std::current_exception());
                return;
            }
            completion->ran();
        });
    }
    return answer.get();
}

void MainThreadJobs::post(Model* model, std::function<void()> job) {
    QMetaObject::invokeMethod(model, std::move(job), Qt::QueuedConnection);
}

void MainThreadJobs::close() {
    const std::lock_guard lock(m_mutex);
    m_model = nullptr;
}
