#pragma once

#include <memory>

// A part of an object made only when it is first written: a return reads thousands of titles
// that never get a payer's address, a guarantor or a message, and a title that holds all of
// them at once costs several times what its line does. Read before it is made, the part is
// its default value (one shared empty instance); a copy copies the part when there is one.
template <class T>
class OnDemand
{
public:
    OnDemand() = default;
    OnDemand(const OnDemand &other)
        : m_part(other.m_part ? std::make_unique<T>(*other.m_part) : nullptr)
    {
    }
    OnDemand &operator=(const OnDemand &other)
    {
        if (this != &other)
            m_part = other.m_part ? std::make_unique<T>(*other.m_part) : nullptr;
        return *this;
    }
    OnDemand(OnDemand &&) noexcept = default;
    OnDemand &operator=(OnDemand &&) noexcept = default;

    // The part, made now when it does not exist yet.
    T &get()
    {
        if (!m_part)
            m_part = std::make_unique<T>();
        return *m_part;
    }
    const T &get() const { return m_part ? *m_part : empty(); }
    bool made() const { return m_part != nullptr; }

private:
    static const T &empty()
    {
        static const T value{};
        return value;
    }

    std::unique_ptr<T> m_part;
};
