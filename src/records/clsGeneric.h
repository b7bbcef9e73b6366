#pragma once

#include "db/Connection.h"

#include <string>

/** A generic name with the name of its classification: the classification whose node key equals the generic's
 *  node key up to its first point (its first character when it has none). Errors of LoadGeneric are raised as
 *  application error 9999 from "clsGeneric:LoadGeneric Method". */
class clsGeneric {
public:
    /** Loads the generic name; False (and empty texts) when there is none. */
    bool LoadGeneric(const std::string& GenericID);

    const std::string& Classification() const { return m_classification; }
    const std::string& GenericName() const { return m_genericName; }
    const std::string& GenericID() const { return m_genericID; }

    /** The connection LoadGeneric runs on; not owned, and it must outlive this record. */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

private:
    std::string m_classification;
    std::string m_genericName;
    std::string m_genericID;
    db::Connection* m_connection = nullptr;
};
