#pragma once

#include "records/GenericObject.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/** An ordered collection of GenericObject records, each optionally under a unique text key. It owns its records;
 *  a reference to one stays valid until that record is removed or the collection is destroyed. */
class colGeneric {
public:
    /** A key the collection already holds, a position out of range or a key it does not hold. */
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /** Appends a new record with these figures, under the key when it is not empty; a key already held is
     *  refused with Error and nothing is added. */
    GenericObject& Add(const std::string& GenericName, const std::string& GLCode,
        const core::DateTime& LastDeliveryDate, int16_t LastDeliveryQuantity, double BOH, double AMC, double IT,
        double ForOrderQuantity, const std::string& UOM, const std::string& UOM_ID, double ListCost,
        bool GenericOrBrand, double DT, double SSL, const std::string& key = {});

    /** The record at a position, counted from 1 as the collection counts. */
    GenericObject& Item(int32_t position);
    /** The record under a key. */
    GenericObject& Item(const std::string& key);

    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }

    /** Removes the record at a position (from 1) or under a key. */
    void Remove(int32_t position);
    void Remove(const std::string& key);

    /** The records in the order they were added (NewEnum). */
    class Iterator;
    Iterator begin() const;
    Iterator end() const;

private:
    struct Entry {
        std::string key;
        std::unique_ptr<GenericObject> record;
    };
    std::size_t indexOf(int32_t position) const;
    /** The index of the record under the key, or the end when there is none. */
    std::size_t find(const std::string& key) const;

    std::vector<Entry> m_records;
};

class colGeneric::Iterator {
public:
    using Base = std::vector<colGeneric::Entry>::const_iterator;
    explicit Iterator(Base at)
        : m_at(at)
    {
    }
    GenericObject& operator*() const { return *m_at->record; }
    GenericObject* operator->() const { return m_at->record.get(); }
    Iterator& operator++()
    {
        ++m_at;
        return *this;
    }
    bool operator==(const Iterator&) const = default;

private:
    Base m_at;
};
