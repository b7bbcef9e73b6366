/*
 * Keeps GenericObject records in a vector of entries, each pairing a key with an owning pointer,
 * in the order they were added. Add builds a record from its figures. Item and Remove reach a
 * record by 1-based position or by key, and the iterator walks the same vector.
 */
#include "records/colGeneric.h"

GenericObject& colGeneric::Add(const std::string& GenericName, const std::string& GLCode,
    const core::DateTime& LastDeliveryDate, int16_t LastDeliveryQuantity, double BOH, double AMC, double IT,
    double ForOrderQuantity, const std::string& UOM, const std::string& UOM_ID, double ListCost, bool GenericOrBrand,
    double DT, double SSL, const std::string& key)
{
    // Only a non-empty key is checked, so several records may share the empty key.
    if (!key.empty() && find(key) != m_records.size())
        throw Error("This key is already associated with an element of this collection: " + key);
    auto record = std::make_unique<GenericObject>(GenericObject{GenericOrBrand, ListCost, UOM_ID, UOM, ForOrderQuantity,
        IT, AMC, BOH, LastDeliveryQuantity, LastDeliveryDate, GLCode, GenericName, DT, SSL});
    m_records.push_back({key, std::move(record)});
    return *m_records.back().record;
}

std::size_t colGeneric::indexOf(int32_t position) const
{
    // Positions run from 1 to Count: with 3 records, position 3 gives index 2, and 0 or 4 throw.
    if (position < 1 || position > Count())
        throw Error("Invalid collection position: " + std::to_string(position));
    return static_cast<std::size_t>(position - 1);
}

std::size_t colGeneric::find(const std::string& key) const
{
    std::size_t i = 0;
    while (i < m_records.size() && m_records[i].key != key)
        ++i;
    return i;
}

GenericObject& colGeneric::Item(int32_t position) { return *m_records[indexOf(position)].record; }

GenericObject& colGeneric::Item(const std::string& key)
{
    // An empty key is treated as not held, although records added without a key carry it.
    const std::size_t i = key.empty() ? m_records.size() : find(key);
    if (i == m_records.size())
        throw Error("No element of this collection has the key: " + key);
    return *m_records[i].record;
}

void colGeneric::Remove(int32_t position) { m_records.erase(m_records.begin() + indexOf(position)); }

void colGeneric::Remove(const std::string& key)
{
    GenericObject& record = Item(key);
    // The entry is found again by record address; Item has already thrown for an unknown key.
    std::erase_if(m_records, [&](const Entry& entry) { return entry.record.get() == &record; });
}

colGeneric::Iterator colGeneric::begin() const { return Iterator(m_records.begin()); }

colGeneric::Iterator colGeneric::end() const { return Iterator(m_records.end()); }
