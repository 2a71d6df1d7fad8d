#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>

// The phase of an install: ready, working, done, or failed with a sentence for
// the user. A value: two phases are equal when their cases are equal and, for
// failed, their messages are the same text.
class Phase {
    Q_GADGET
    Q_PROPERTY(Case kind READ kind CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    // The case numbers are part of the value's hash.
    enum Case { Ready = 0, Working = 1, Done = 2, Failed = 3 };
    Q_ENUM(Case)

    Phase() = default; // ready

    static Phase ready() { return Phase(Ready, {}); }
    static Phase working() { return Phase(Working, {}); }
    static Phase done() { return Phase(Done, {}); }
    static Phase failed(const QString& message) { return Phase(Failed, message); }

    Case kind() const { return m_kind; }
    // Empty for every case but failed.
    QString message() const { return m_message; }

    friend bool operator==(const Phase& a, const Phase& b) = default;

private:
    Phase(Case kind, const QString& message)
        : m_kind(kind)
        , m_message(message) {}

    Case m_kind = Ready;
    QString m_message;
};

size_t qHash(const Phase& phase, size_t seed = 0) noexcept;

template <> struct std::hash<Phase> {
    size_t operator()(const Phase& phase) const noexcept { return qHash(phase); }
};
