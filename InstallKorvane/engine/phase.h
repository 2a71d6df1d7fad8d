#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>

// The four cases of a phase, kept apart from Phase so that QML can name them
// (Phase.Ready, ...) beside the Phase values it reads.
namespace PhaseCase {
Q_NAMESPACE
// The case numbers are part of a phase's hash.
enum Case { Ready = 0, Working = 1, Done = 2, Failed = 3 };
Q_ENUM_NS(Case)
} // namespace PhaseCase

// The phase of an install: ready, working, done, or failed with a sentence for
// the user. A value: two phases are equal when their cases are equal and, for
// failed, their messages are the same text.
class Phase {
    Q_GADGET
    // A number to QML, which compares it with Phase.Ready, ...: the QML
    // compiled into the binary reads an enumeration as a number, and Qt 6.4
    // finds no property of that type where the property is the enumeration.
    Q_PROPERTY(int kind READ kind CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    using Case = PhaseCase::Case;
    using enum PhaseCase::Case;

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
