#pragma once

#include "change_animation.h"
#include "phase.h"
#include "surroundings.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class MainThreadJobs;
class QTimer;

// The install's observable state. Lives on the main thread; every write of a
// published field is announced by willChange() before it is stored, then by
// the field's own change signal, also when the value written is the one
// already there.
// Not final: QML's `Model {}` creates it as a class of Qt's that derives from
// it.
class Model : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Model)
    Q_PROPERTY(Phase phase READ phase WRITE setPhase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString line READ line WRITE setLine NOTIFY lineChanged FINAL)
    Q_PROPERTY(
        QStringList doneLines READ doneLines WRITE setDoneLines NOTIFY doneLinesChanged FINAL)
    Q_PROPERTY(QStringList premiere READ premiere NOTIFY premiereChanged FINAL)
    // Wall-clock time the install ended with done; invalid until then.
    Q_PROPERTY(QDateTime doneAt READ doneAt NOTIFY doneAtChanged FINAL)
    // The animation of the write being announced, readable from willChange()
    // and the change signals; None outside finish()'s animated writes.
    Q_PROPERTY(ChangeAnimation animation READ animation FINAL)

public:
    // With defaultSurroundings(); what QML's `Model {}` creates.
    explicit Model(QObject* parent = nullptr);
    explicit Model(Surroundings surroundings, QObject* parent = nullptr);
    ~Model() override;

    Phase phase() const { return m_phase; }
    void setPhase(const Phase& phase);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QString line() const { return m_line; }
    void setLine(const QString& line);
    QStringList doneLines() const { return m_doneLines; }
    void setDoneLines(const QStringList& lines);
    QStringList premiere() const { return m_premiere; }
    QDateTime doneAt() const { return m_doneAt; }
    ChangeAnimation animation() const { return m_animation; }

    // The plugin package's path, looked up afresh on every read.
    std::optional<QString> ccx() const;

    // Begins an install; does nothing while one is running.
    Q_INVOKABLE void start();
    // Ends the running install with `phase` (done, or failed with its message).
    void finish(const Phase& phase);
    // Hands the plugin package to the application registered for it, if the
    // package is there; the answer is not used.
    Q_INVOKABLE void openWithCreativeCloud();

signals:
    void willChange();
    void phaseChanged();
    void progressChanged();
    void lineChanged();
    void doneLinesChanged();
    void premiereChanged();
    void doneAtChanged();

private:
    template <typename T> void write(T& field, const T& value, void (Model::*changed)());
    void setDoneAt(const QDateTime& doneAt);
    void creepTick();

    Surroundings m_surroundings;
    Phase m_phase;
    double m_progress = 0.0;
    QString m_line;
    QStringList m_doneLines;
    QStringList m_premiere;
    QDateTime m_doneAt;
    QTimer* m_creep = nullptr; // the running install's, or the last one's, stopped
    ChangeAnimation m_animation;
    bool m_installing = false;
    std::shared_ptr<MainThreadJobs> m_jobs;
};
