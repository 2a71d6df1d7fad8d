#include "install_task.h"

#include "agent.h"
#include "discovery.h"
#include "main_thread_jobs.h"
#include "model.h"
#include "runner.h"

#include <QFileInfo>

#include <chrono>
#include <exception>
#include <new>
#include <thread>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// Progress floors of the steps; the creep may already be past them.
constexpr double foundPremiereProgress = 0.14;
constexpr double foundAgentProgress = 0.25;
constexpr double verifyingProgress = 0.92;

void raiseProgressTo(Model& model, double floor) {
    if (model.progress() <= floor)
        model.setProgress(floor);
}

void appendDoneLine(Model& model, const QString& line) {
    model.setDoneLines(model.doneLines() << line);
}

// The failure message keeps at most this many characters (code points) of
// each of the output's last two pieces.
constexpr int pieceLengthKept = 2000;

// Only a line feed that does not follow a carriage return ends a piece.
bool endsPiece(const QString& output, qsizetype i) {
    return output[i] == u'\n' && (i == 0 || output[i - 1] != u'\r');
}

// The piece's last pieceLengthKept characters, after "…" when that cuts it;
// a surrogate pair counts as one character and is never split.
QString lastCharacters(QStringView piece) {
    qsizetype begin = piece.size();
    for (int kept = 0; kept < pieceLengthKept && begin > 0; ++kept) {
        --begin;
        if (begin > 0 && piece[begin].isLowSurrogate() && piece[begin - 1].isHighSurrogate())
            --begin;
    }
    if (begin == 0)
        return piece.toString();
    QString cut(u'…');
    cut += piece.sliced(begin);
    return cut;
}

class InstallTask {
public:
    InstallTask(std::shared_ptr<MainThreadJobs> jobs, QString packagePath, QString agentPath,
                Environment agentEnvironment)
        : m_jobs(std::move(jobs))
        , m_packagePath(std::move(packagePath))
        , m_agentPath(std::move(agentPath))
        , m_agentEnvironment(std::move(agentEnvironment)) {}

    // Whatever the install throws ends it with a sentence: nothing is left
    // to escape the thread, which would end the process.
    void operator()() const {
        try {
            install();
        } catch (const std::bad_alloc&) {
            end(ranOutOfMemory());
        } catch (const std::exception& error) {
            end(failureOf(error));
        } catch (...) {
            end(Phase::failed(QStringLiteral("The install did not finish.")));
        }
    }

private:
    // Each step that touches the model is one job; when a job is refused the
    // model is gone and the task stops where it is.
    void install() const {
        std::this_thread::sleep_for(700ms);
        QStringList premiere;
        if (!onMain([&](Model& model) { premiere = model.premiere(); }))
            return;
        if (!onMain([&](Model& model) {
                appendDoneLine(model, premiere.isEmpty()
                                          ? QStringLiteral("Premiere Pro not found in "
                                                           "Applications (installing anyway)")
                                          : QStringLiteral("Found ") + premiere.last());
                model.setLine(QStringLiteral("Checking Adobe's plugin installer…"));
                raiseProgressTo(model, foundPremiereProgress);
            }))
            return;

        if (!QFileInfo::exists(m_agentPath)) {
            end(Phase::failed(QStringLiteral("Adobe's plugin installer was not found. Install or "
                                             "open Creative Cloud Desktop once, then try again.")));
            return;
        }
        std::this_thread::sleep_for(500ms);
        if (!onMain([&](Model& model) {
                appendDoneLine(model, QStringLiteral("Found Adobe's plugin installer"));
                model.setLine(QStringLiteral("Installing ") + m_productName + QStringLiteral("…"));
                raiseProgressTo(model, foundAgentProgress);
            }))
            return;

        const RunResult install =
            run(installArguments(m_packagePath), m_agentPath, m_agentEnvironment);
        if (!onMain([&](Model& model) {
                model.setLine(QStringLiteral("Making sure it worked…"));
                model.setProgress(verifyingProgress);
            }))
            return;
        const RunResult list = run(m_listArguments, m_agentPath, m_agentEnvironment);

        const bool verified =
            install.status == 0 && list.output.contains(m_productName, Qt::CaseSensitive);
        if (!verified) {
            end(Phase::failed(installFailureMessage(install.output)));
            return;
        }
        if (!onMain([&](Model& model) {
                appendDoneLine(model, QStringLiteral("Installed ") + m_productName);
            }))
            return;
        std::this_thread::sleep_for(500ms);
        end(Phase::done());
    }

    bool onMain(std::function<void(Model&)> job) const { return m_jobs->run(std::move(job)); }

    // The job that ends the install is never given up for want of memory:
    // while it cannot be queued, or runs out of memory as it runs, it is
    // tried again every 0.1 s. Anything else it throws, or a model that has
    // gone, ends the task.
    void end(const Phase& phase) const noexcept {
        for (;;) {
            try {
                std::ignore = onMain([&](Model& model) { model.finish(phase); });
                return;
            } catch (const std::bad_alloc&) {
                std::this_thread::sleep_for(100ms);
            } catch (...) {
                return;
            }
        }
    }

    // "The install did not finish. " and what the exception says, or the
    // sentence for running out of memory where there is no room for that.
    static Phase failureOf(const std::exception& error) noexcept {
        try {
            return Phase::failed(QStringLiteral("The install did not finish. ") +
                                 QString::fromLocal8Bit(error.what()));
        } catch (...) {
            return ranOutOfMemory();
        }
    }

    std::shared_ptr<MainThreadJobs> m_jobs;
    QString m_packagePath;
    QString m_agentPath;
    Environment m_agentEnvironment;
    // Own copies: the task may outlive main(), and with it the global constants.
    QString m_productName = productName;
    QStringList m_listArguments = listArguments;
};

} // namespace

void launchInstallTask(std::shared_ptr<MainThreadJobs> jobs, QString packagePath, QString agentPath,
                       Environment agentEnvironment) {
    std::thread(InstallTask(std::move(jobs), std::move(packagePath), std::move(agentPath),
                            std::move(agentEnvironment)))
        .detach();
}

Phase ranOutOfMemory() noexcept {
    // Literal text: the phase needs no memory of its own.
    return Phase::failed(
        QStringLiteral("The install did not finish. The computer ran out of memory."));
}

QString installFailureMessage(const QString& installOutput) {
    // The last two pieces are found from the end, so that no other piece of a
    // long output is copied, and each is cut to its last characters, so that
    // the message stays cheap to lay out whatever the agent printed.
    QStringList lastPieces;
    qsizetype end = installOutput.size();
    for (qsizetype i = end - 1; i >= -1 && lastPieces.size() < 2; --i) {
        if (i >= 0 && !endsPiece(installOutput, i))
            continue;
        if (end > i + 1)
            lastPieces.prepend(
                lastCharacters(QStringView(installOutput).sliced(i + 1, end - i - 1)));
        end = i;
    }
    return QStringLiteral("The install did not finish. ") + lastPieces.join(u' ');
}
