#pragma once

#include "model.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cmath>

// Records every write of a model's published fields as a line of text, with
// the animation it was made in, and notes each write not announced exactly
// once by willChange() beforehand.
class WriteLog {
    Q_DISABLE_COPY_MOVE(WriteLog)

public:
    struct Write {
        QString text;       // e.g. "line=Installing Korvane…", "progress=1 ~ease-out 0.5"
        bool creep = false; // a progress write of the creep's size
        double progress = 0;
        qint64 atMs = 0; // since the log began
    };

    explicit WriteLog(Model& model)
        : m_model(model) {
        m_clock.start();
        QObject::connect(&model, &Model::willChange, [this] {
            if (m_announced)
                faults << QStringLiteral("announced twice");
            m_announced = true;
            m_progressBefore = m_model.progress();
        });
        QObject::connect(&model, &Model::phaseChanged,
                         [this] { record(QStringLiteral("phase"), phaseText()); });
        QObject::connect(&model, &Model::progressChanged, [this] {
            record(QStringLiteral("progress"), QString::number(m_model.progress()));
        });
        QObject::connect(&model, &Model::lineChanged,
                         [this] { record(QStringLiteral("line"), m_model.line()); });
        QObject::connect(&model, &Model::doneLinesChanged, [this] {
            record(QStringLiteral("doneLines"), u'[' + m_model.doneLines().join(u" | ") + u']');
        });
        QObject::connect(&model, &Model::doneAtChanged, [this] {
            record(QStringLiteral("doneAt"),
                   m_model.doneAt().isValid() ? QStringLiteral("set") : QStringLiteral("unset"));
        });
    }

    [[nodiscard]] QStringList texts(bool withoutCreep = false) const {
        QStringList result;
        for (const Write& write : writes) {
            if (!(withoutCreep && write.creep))
                result << write.text;
        }
        return result;
    }

    QList<Write> writes;
    QStringList faults;

private:
    QString phaseText() const {
        switch (m_model.phase().kind()) {
        case Phase::Ready:
            return QStringLiteral("ready");
        case Phase::Working:
            return QStringLiteral("working");
        case Phase::Done:
            return QStringLiteral("done");
        case Phase::Failed:
            return QStringLiteral("failed: ") + m_model.phase().message();
        }
        return {};
    }

    void record(const QString& field, const QString& value) {
        if (!m_announced)
            faults << field + QStringLiteral(" written unannounced");
        m_announced = false;
        Write write;
        write.text = field + u'=' + value;
        const ChangeAnimation animation = m_model.animation();
        if (animation.curve() == ChangeAnimation::EaseOut)
            write.text += QStringLiteral(" ~ease-out ") + QString::number(animation.duration());
        if (animation.curve() == ChangeAnimation::EaseInOut)
            write.text += QStringLiteral(" ~ease-in-out ") + QString::number(animation.duration());
        write.progress = m_model.progress();
        const double creepStep = m_progressBefore + (0.86 - m_progressBefore) * 0.035;
        write.creep = field == u"progress" && animation.curve() == ChangeAnimation::None &&
                      std::abs(write.progress - creepStep) < 1e-12;
        write.atMs = m_clock.elapsed();
        writes << write;
    }

    Model& m_model;
    QElapsedTimer m_clock;
    bool m_announced = false;
    double m_progressBefore = 0;
};
