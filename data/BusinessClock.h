#pragma once

#include <QDateTime>

// "Now" and "today" as the postings and screens see them: the system clock, or a moment fixed
// for a test. The second client data module is the clock; a file that needs only the clock
// includes this header, not the module's, and reaches it through businessClock().
class BusinessClock
{
public:
    BusinessClock(const BusinessClock &) = delete;
    BusinessClock &operator=(const BusinessClock &) = delete;

    // A fixed moment for "now" and "today" (tests); an invalid one restores the clock.
    void setClock(const QDateTime &fixed) { m_fixedNow = fixed; }
    // "Now": the clock, or the moment setClock fixed.
    QDateTime agora() const
    {
        return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
    }

protected:
    BusinessClock() = default;
    ~BusinessClock() = default;

private:
    QDateTime m_fixedNow;
};

// The clock of the second client data module, made at start with it (the test fixture makes
// one per case). Reaching it before the module is made is a programming error.
BusinessClock &businessClock();
