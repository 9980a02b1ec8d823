#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// One ordered collection of records held by value, numbered from 1: the pattern that every
// kind of record in the model follows. The model wraps each collection in members named for
// the kind (NumTunnels, GetTunnel, SetTunnel, InsertTunnel, DeleteTunnel...).
//
// Get expects a number that exists and throws std::out_of_range otherwise; Set accepts any
// number from 1 (the collection grows); Insert and Delete clip what lies beyond the end.
// New records made by growth and insertion come from the kind's default-record maker.
template <class T> class RecordCollection
{
public:
    using MakeDefault = T (*)();

    explicit RecordCollection(MakeDefault makeDefault = [] { return T(); }) : m_makeDefault(makeDefault) {}

    bool Exists(int i) const { return i >= 1 && i <= Num(); }
    int Num() const { return static_cast<int>(m_records.size()); }

    const T& Get(int i) const { return m_records.at(Index(i)); }
    T& Get(int i) { return m_records.at(Index(i)); }

    const std::vector<T>& GetAll() const { return m_records; }
    std::vector<T>& GetAll() { return m_records; }
    void SetAll(const std::vector<T>& records)
    {
        if (&records != &m_records)
        {
            m_records = records;
        }
    }
    void SetAll(std::vector<T>&& records)
    {
        if (&records != &m_records)
        {
            m_records = std::move(records);
        }
    }

    // Record i becomes a copy of the record; below i the collection first grows with default
    // records. Numbers below 1 change nothing.
    void Set(int i, const T& record)
    {
        if (i < 1)
        {
            return;
        }
        Place(i, T(record)); // copied first: the record may live in this collection, which may now grow
    }
    void Set(int i, T&& record)
    {
        if (i < 1)
        {
            return;
        }
        Place(i, std::move(record));
    }

    // n default records before number i; i past the end appends.
    void Insert(int i, int n)
    {
        if (n <= 0)
        {
            return;
        }
        std::vector<T> fresh;
        fresh.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
        {
            fresh.push_back(m_makeDefault());
        }
        m_records.insert(Position(i), std::make_move_iterator(fresh.begin()),
                         std::make_move_iterator(fresh.end()));
    }

    // One copy of the record before number i; i past the end appends.
    void Insert(int i, const T& record) { m_records.insert(Position(i), record); }

    // last = -1: record first only; last >= first: first to the smaller of last and the count;
    // last < first: nothing.
    void Delete(int first, int last = -1)
    {
        if (last == -1)
        {
            last = first;
        }
        first = std::max(first, 1);
        last = std::min(last, Num());
        if (last < first)
        {
            return;
        }
        m_records.erase(m_records.begin() + (first - 1), m_records.begin() + last);
    }

    T MakeDefaultRecord() const { return m_makeDefault(); }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i - 1); }

    typename std::vector<T>::iterator Position(int i)
    {
        const int at = std::clamp(i, 1, Num() + 1);
        return m_records.begin() + (at - 1);
    }

    void Place(int i, T record)
    {
        if (Num() < i)
        {
            Grow(i);
        }
        m_records[Index(i)] = std::move(record);
    }

    // Room grows geometrically, so appending record after record (as the readers do) moves
    // each record a constant number of times on average.
    void Grow(int count)
    {
        const auto wanted = static_cast<std::size_t>(count);
        if (m_records.capacity() < wanted)
        {
            m_records.reserve(std::max(wanted, 2 * m_records.capacity()));
        }
        while (Num() < count)
        {
            m_records.push_back(m_makeDefault());
        }
    }

    std::vector<T> m_records;
    MakeDefault m_makeDefault;
};
