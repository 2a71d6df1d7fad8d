#include "model.h"

#include "discovery.h"
#include "install_task.h"
#include "main_thread_jobs.h"

#include <QTimer>

#include <new>
#include <system_error>

namespace {

// The creep moves the progress this share of the way toward its limit every
// tick while nothing else moves it.
constexpr double creepLimit = 0.86;
constexpr double creepShare = 0.035;
constexpr auto creepInterval = std::chrono::milliseconds(250);

const ChangeAnimation progressAnimation(ChangeAnimation::EaseOut, 0.5);
const ChangeAnimation phaseAnimation(ChangeAnimation::EaseInOut, 0.4);

} // namespace

Model::Model(QObject* parent)
    : Model(defaultSurroundings(), parent) {}

Model::Model(Surroundings surroundings, QObject* parent)
    : QObject(parent)
    , m_surroundings(std::move(surroundings))
    , m_premiere(premiereVersions(m_surroundings.applicationsFolder))
    , m_jobs(std::make_shared<MainThreadJobs>(this)) {}

Model::~Model() {
    // A running install's task finds the door shut and stops; the agent it
    // may be waiting for keeps running.
    m_jobs->close();
}

template <typename T> void Model::write(T& field, const T& value, void (Model::*changed)()) {
    emit willChange();
    field = value;
    emit(this->*changed)();
}

void Model::setPhase(const Phase& phase) {
    write(m_phase, phase, &Model::phaseChanged);
}
void Model::setProgress(double progress) {
    write(m_progress, progress, &Model::progressChanged);
}
void Model::setLine(const QString& line) {
    write(m_line, line, &Model::lineChanged);
}
void Model::setDoneLines(const QStringList& lines) {
    write(m_doneLines, lines, &Model::doneLinesChanged);
}
void Model::setDoneAt(const QDateTime& doneAt) {
    write(m_doneAt, doneAt, &Model::doneAtChanged);
}

std::optional<QString> Model::ccx() const {
    return packagePath(m_surroundings.resourcesFolder);
}

void Model::start() {
    // Two agents at once would race each other over one plugin.
    if (m_installing)
        return;
    const std::optional<QString> package = ccx();
    if (!package) {
        setPhase(Phase::failed(
            QStringLiteral("The plugin file is missing from this installer. Download it again.")));
        return;
    }
    setPhase(Phase::working());
    setProgress(0.04);
    setDoneLines({});
    setLine(QStringLiteral("Looking for Premiere Pro…"));

    delete m_creep; // stopped by the finish() of the install before
    m_creep = new QTimer(this);
    m_creep->setTimerType(Qt::PreciseTimer);
    m_creep->setInterval(creepInterval);
    connect(m_creep, &QTimer::timeout, this, &Model::creepTick);
    m_creep->start();

    m_installing = true;
    try {
        launchInstallTask(m_jobs, *package, m_surroundings.agentPath,
                          m_surroundings.agentEnvironment);
    } catch (const std::system_error& error) {
        // Said as the runner says a launch failure: in the system's words.
        finish(Phase::failed(
            installFailureMessage(QString::fromLocal8Bit(error.code().message().c_str()))));
    } catch (const std::bad_alloc&) {
        finish(ranOutOfMemory());
    }
}

void Model::creepTick() {
    if (m_phase.kind() != Phase::Working || m_progress >= creepLimit)
        return;
    setProgress(m_progress + (creepLimit - m_progress) * creepShare);
}

void Model::finish(const Phase& phase) {
    m_installing = false;
    if (m_creep)
        m_creep->stop();
    const bool done = phase.kind() == Phase::Done;
    if (done)
        setDoneAt(QDateTime::currentDateTimeUtc());

    m_animation = progressAnimation;
    setProgress(done ? 1.0 : m_progress);
    m_animation = phaseAnimation;
    setPhase(phase);
    m_animation = {};
}

void Model::openWithCreativeCloud() {
    if (const std::optional<QString> package = ccx(); package && m_surroundings.opener)
        m_surroundings.opener(QUrl::fromLocalFile(*package));
}
