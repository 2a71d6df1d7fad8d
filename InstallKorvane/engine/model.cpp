#include "model.h"

#include "discovery.h"

// Placeholder until the model is written: plain stores, no install.
Model::Model(QObject* parent)
    : Model(defaultSurroundings(), parent) {}

Model::Model(Surroundings surroundings, QObject* parent)
    : QObject(parent)
    , m_surroundings(std::move(surroundings))
    , m_premiere(premiereVersions(m_surroundings.applicationsFolder)) {}

Model::~Model() = default;

void Model::setPhase(const Phase& phase) {
    emit willChange();
    m_phase = phase;
    emit phaseChanged();
}
void Model::setProgress(double progress) {
    emit willChange();
    m_progress = progress;
    emit progressChanged();
}
void Model::setLine(const QString& line) {
    emit willChange();
    m_line = line;
    emit lineChanged();
}
void Model::setDoneLines(const QStringList& lines) {
    emit willChange();
    m_doneLines = lines;
    emit doneLinesChanged();
}
std::optional<QString> Model::ccx() const {
    return packagePath(m_surroundings.resourcesFolder);
}
void Model::start() {}
void Model::finish(const Phase&) {}
void Model::openWithCreativeCloud() {}
