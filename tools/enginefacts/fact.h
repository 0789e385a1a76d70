// One engine fact as the probe found it.
#pragma once

#include <QString>

struct Fact {
    explicit Fact(const QString &name) : name(name) {}

    enum class Verdict {
        Holds,
        NoLongerHolds,
        NotChecked,    // the check does not apply here
        CouldNotCheck, // the check could not measure what it needs
    };
    QString name;
    Verdict verdict = Verdict::CouldNotCheck;
    QString detail;
};

inline Fact::Verdict holdsIf(bool holds)
{
    return holds ? Fact::Verdict::Holds : Fact::Verdict::NoLongerHolds;
}
