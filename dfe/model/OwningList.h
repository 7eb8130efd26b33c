#pragma once

#include <memory>
#include <vector>

// A list that owns its items (the item lists of the fiscal document models). Items keep
// their address while the list grows, so the item that New() returns stays valid; copying
// the list copies every item.
template <typename T>
class OwningList
{
public:
    OwningList() = default;
    OwningList(const OwningList &other) { *this = other; }
    OwningList(OwningList &&) noexcept = default;
    OwningList &operator=(const OwningList &other)
    {
        if (this != &other) {
            std::vector<std::unique_ptr<T>> items;
            items.reserve(other.m_items.size());
            for (const auto &item : other.m_items)
                items.push_back(std::make_unique<T>(*item));
            m_items = std::move(items);
        }
        return *this;
    }
    OwningList &operator=(OwningList &&) noexcept = default;
    virtual ~OwningList() = default;

    // Creates an item, appends it and returns it.
    T *New()
    {
        m_items.push_back(std::make_unique<T>());
        return m_items.back().get();
    }
    T *Add() { return New(); }

    int Count() const { return int(m_items.size()); }
    T &Items(int index) { return *m_items.at(std::size_t(index)); }
    const T &Items(int index) const { return *m_items.at(std::size_t(index)); }
    T &operator[](int index) { return Items(index); }
    const T &operator[](int index) const { return Items(index); }

    void Clear() { m_items.clear(); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }

    void Assign(const OwningList &source) { *this = source; }

    // Range-for over the items (as references).
    template <typename It, typename V>
    class Iterator
    {
    public:
        explicit Iterator(It it) : m_it(it) {}
        V &operator*() const { return **m_it; }
        V *operator->() const { return m_it->get(); }
        Iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iterator &o) const { return m_it != o.m_it; }

    private:
        It m_it;
    };
    using iterator = Iterator<typename std::vector<std::unique_ptr<T>>::iterator, T>;
    using const_iterator =
        Iterator<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>;
    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
