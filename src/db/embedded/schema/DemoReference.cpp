/*
 * Builds the demo hospital's reference data and holds the helpers that every demo writer uses.
 * build runs the writers in a fixed order that each later step needs: locations before employees
 * (locationIndex), units, suppliers and manufacturers before items, items before kits, kits before
 * stock, and stock before requests and transfers. The constructor seeds m_random with a constant
 * and truncates today to its start. This lets the same options reproduce the same rows, as long as
 * every random draw keeps its place.
 */
#include "db/embedded/schema/DemoBuilder.h"
#include "db/embedded/schema/DemoInserter.h"

#include "db/Error.h"

#include <sqlite3.h>

#include <algorithm>

// The hospital itself: its record, switches, locations, people and the master data the items refer to.

namespace db::embedded::schema {

namespace {

// The demo account's units: the medical and surgical wards, the ICU and the emergency room.
const char* const kDemoWards[] = {"30", "31", "29", "24"};

// Warehouses, stores and pharmacies get their own letter. Wards, clinics and offices are all
// stored as "C".
const char* kindName(LocationKind kind)
{
    switch (kind) {
    case LocationKind::Warehouse:
        return "W";
    case LocationKind::Store:
        return "S";
    case LocationKind::Pharmacy:
        return "P";
    default:
        return "C";
    }
}

} // namespace

DemoBuilder::DemoBuilder(sqlite3* db, const DemoOptions& options)
    : m_db(db)
    , m_options(options)
    , m_random(0x1D0C5EEDull)
    , m_today(core::DateTime::fromDayNumber(options.today.dayNumber()))
{
    if (m_options.scale < 1)
        throw db::Error(0, "demo", "The scale of a demo server must be 1 or more.");
}

// The order matters beyond data dependencies. Each writer draws from m_random in turn, so moving
// one changes the rows of all that follow.
void DemoBuilder::build()
{
    writeHospital();
    writeSwitches();
    writeLocations();
    writeOrganisation();
    writeEmployees();
    writeMasterData();
    writeItems();
    writeKits();
    writeStock();
    writeRequests();
    tagDemoUserTransfers();
    writeRequestOrders();
    writeEntryShowcase();
    writeCounters();
}

core::DateTime DemoBuilder::daysAgo(int days, int hour, int minute) const
{
    // Negative days give future dates: daysAgo(-400, 0, 0) is midnight 400 days ahead, and
    // daysAgo(1, 9, 15) is yesterday at 09:15.
    const int64_t ms = m_today.serialMs() - int64_t(days) * 86400000 + (int64_t(hour) * 60 + minute) * 60000;
    return core::DateTime::fromSerialMs(ms);
}

// Ids are looked up by position in m_locations, which follows the schema's location table. An
// unknown id throws db::Error.
int DemoBuilder::locationIndex(const std::string& id) const
{
    for (std::size_t i = 0; i < m_locations.size(); ++i) {
        if (m_locations[i].id == id)
            return static_cast<int>(i);
    }
    throw db::Error(0, "demo", "The demo has no location " + id + ".");
}

bool DemoBuilder::isDemoWard(int location) const
{
    return std::find(std::begin(kDemoWards), std::end(kDemoWards), m_locations[location].id) != std::end(kDemoWards);
}

// At a demo ward, seven requests in ten go to the demo account. The other three, and all requests
// at other locations, go to a random staff member there. at() throws when a location has no staff;
// writeEmployees gives every active location staff.
const std::string& DemoBuilder::userFor(int location)
{
    // The demo account raises most of its wards' requests, so that its lists are full.
    if (isDemoWard(location) && m_random.chance(0.7))
        return m_employees.front().code;
    const auto& staff = m_staffByLocation.at(location);
    return m_employees[m_random.pick(staff)].code;
}

void DemoBuilder::writeHospital()
{
    const char* company = "MERCY VALLEY GENERAL HOSPITAL";
    const char* address = "1200 RIVERSIDE AVENUE, SPRINGFIELD";
    Inserter inventory(
        m_db, "INVENTORY.tbHospitalInfo", {"Company", "Address1", "ClientName", "AllowWDZeroOnHand", "IsWDEntered"});
    // The site code from the options is stored as the client name.
    inventory.row(company, address, m_options.site, false, false);

    Inserter patient(
        m_db, "PATIENT_DATA.tbHospitalInfo", {"Company", "Address1", "IsGovernment", "Seafarer", "OPDPassword"});
    patient.row(company, address, "N", false, "OPD123");
}

void DemoBuilder::writeSwitches()
{
    // Every switch the suite numbers, off except the acknowledgement notifier; the pharmacy switch 5 keeps
    // requests within the stock on hand.
    const std::map<int, const char*> named = {
        {59, "Unit cost from the average cost"},
        {91, "Requests and returns with lot numbers"},
        {92, "Direct entry in the detail grid"},
        {93, "Blocked quantity and acknowledgement notifier"},
        {118, "Hide costs on requests"},
    };
    Inserter switches(m_db, "INVENTORY.tbInvSwitch", {"IDKey", "KeyValue", "Description"});
    // Key 96 is left out entirely. Keys are stored as text, and only 93 is on.
    for (int key = 1; key <= 229; ++key) {
        if (key == 96)
            continue;
        const auto found = named.find(key);
        const std::string description = found != named.end() ? found->second : "Switch " + std::to_string(key);
        switches.row(std::to_string(key), key == 93 ? "1" : "0", description);
    }

    Inserter pharma(m_db, "INVENTORY.tbPharmaSwitch", {"IDKey", "KeyValue", "Description"});
    for (int key = 1; key <= 10; ++key) {
        const std::string description
            = key == 5 ? "Quantity requested must not exceed stock on hand" : "Pharmacy switch " + std::to_string(key);
        pharma.row(std::to_string(key), key == 5 ? "1" : "0", description);
    }
}

void DemoBuilder::writeLocations()
{
    Inserter divisions(m_db, "INVENTORY.tbInvDivision", {"DivisionID", "DivisionName"});
    divisions.row("1", "NURSING DIVISION");
    divisions.row("2", "ANCILLARY DIVISION");
    divisions.row("3", "ADMINISTRATIVE DIVISION");

    Inserter locations(m_db, "INVENTORY.tbInvLocation",
        {"LocationID", "Location", "Status", "isWarehouse", "isDispensingArea", "AllowOrder", "AllowReceive",
            "InventoryType", "MarkUp", "ExcludePriceUpdate", "DivisionID", "WDPrefix", "UseListCost", "isVATABLE",
            "InRequestLocation", "isPharmaPrice", "CeilingDays", "FloorDays", "LTDay", "isBranch", "isPharmaceutical",
            "RRPrefix", "POPrefix"});
    for (const auto& entry : schema::locations()) {
        // A location's index in m_locations is its position in the schema table, and the other
        // writers use that index.
        m_locations.push_back({entry.id, entry.name, entry.kind, entry.active});
        // Stored negated: 0 marks a warehouse or a location that dispenses.
        const bool warehouse = entry.kind == LocationKind::Warehouse;
        const bool dispensing = entry.kind == LocationKind::Store || entry.kind == LocationKind::Pharmacy;
        const bool issues = warehouse || dispensing;
        // Warehouses, stores and pharmacies fall in division 2, offices in 3, and wards and
        // clinics in 1. Only issuing locations get the 20% markup and the RR prefix, and only
        // warehouses the PO prefix.
        const char* division = issues ? "2" : (entry.kind == LocationKind::Office ? "3" : "1");
        locations.row(entry.id, entry.name, entry.active ? "A" : "I", !warehouse, !dispensing, warehouse, true,
            kindName(entry.kind), issues ? 20.0 : 0.0, false, division, std::string("WD-") + entry.id, false, false,
            !issues, entry.kind == LocationKind::Pharmacy, 30.0, 7.0, 14.0, false, entry.kind == LocationKind::Pharmacy,
            issues ? "RR" : "", warehouse ? "PO" : "");
    }
}

void DemoBuilder::writeOrganisation()
{
    Inserter departments(m_db, "Build_File.tbCoDepartment", {"DepartmentID", "Department"});
    Inserter sections(m_db, "Build_File.tbCoSection", {"SectionID", "SectionName", "RevenueID"});
    const std::pair<const char*, std::vector<const char*>> organisation[] = {
        {"NURSING SERVICE", {"MEDICAL NURSING", "SURGICAL NURSING", "CRITICAL CARE NURSING", "MATERNAL AND CHILD"}},
        {"PHARMACY", {"INPATIENT PHARMACY", "OUTPATIENT PHARMACY", "CLINICAL PHARMACY"}},
        {"MATERIALS MANAGEMENT", {"PURCHASING", "WAREHOUSING", "CENTRAL SUPPLY"}},
        {"MEDICAL SERVICE", {"INTERNAL MEDICINE", "SURGERY", "PEDIATRICS", "OBSTETRICS AND GYNECOLOGY"}},
        {"ANCILLARY SERVICES", {"LABORATORY", "RADIOLOGY", "HEMODIALYSIS"}},
        {"ADMINISTRATIVE SERVICES", {"HUMAN RESOURCES", "ACCOUNTING", "ENGINEERING"}},
    };
    // Section ids run on across departments from 101. The nursing sections are 101 to 104, the
    // pharmacy sections 105 to 107, and so on. Each section's RevenueID holds its department id.
    int sectionNumber = 0;
    for (std::size_t d = 0; d < std::size(organisation); ++d) {
        const std::string departmentId = std::to_string(d + 1);
        departments.row(departmentId, organisation[d].first);
        for (const char* section : organisation[d].second)
            sections.row(std::to_string(++sectionNumber + 100), section, departmentId);
    }
}

void DemoBuilder::writeEmployees()
{
    const auto& passwords = scrambledPasswords();
    Inserter people(m_db, "PASSWORD.tbPasswordMain",
        {"EmployeeID", "Password", "LastName", "FirstName", "MiddleName", "Position", "DepartmentID", "Status"});
    Inserter access(m_db, "PASSWORD.tbPasswordAccess", {"EmployeeID", "DeptCode"});
    Inserter userLocations(m_db, "INVENTORY.tbInvUserLocation", {"UserID", "LocationID"});
    Inserter rights(m_db, "INVENTORY.tbInvUserSettings",
        {"UserID", "isVerifyInventoryRequest", "isViewCompanyPrice", "isConsolidateIR"});

    // Codes are 1001 plus the number of employees already added. The first employee added is
    // therefore 1001 (kDemoEmployeeCode) and the second 1002 (kSupervisorCode). The lambda records
    // each employee's location indices in m_staffByLocation, which userFor draws from.
    auto add = [&](const char* first, const char* last, const char* position, const char* department,
                   std::vector<std::string> locationIds, const char* password, bool supervisor) {
        Employee employee;
        employee.code = std::to_string(1001 + m_employees.size());
        employee.firstName = first;
        employee.lastName = last;
        for (const auto& id : locationIds)
            employee.locations.push_back(locationIndex(id));
        const char* middle = lastNames()[m_random.range(0, static_cast<int>(lastNames().size()) - 1)];
        people.row(employee.code, password, employee.lastName, employee.firstName, middle, position, department, "A");
        access.row(employee.code, "4");
        for (int location : employee.locations) {
            userLocations.row(employee.code, m_locations[location].id);
            m_staffByLocation[location].push_back(static_cast<int>(m_employees.size()));
        }
        rights.row(employee.code, supervisor, supervisor, supervisor);
        m_employees.push_back(std::move(employee));
    };

    // These four calls must stay first and in this order. The demo and supervisor codes and the
    // default officers below depend on their positions.
    add("MARIA", "SANTOS", "HEAD NURSE", "1", {"30", "31", "29", "24"}, passwords.demo, true);
    add("ELENA", "VILLANUEVA", "CHIEF PHARMACIST", "2", {"19", "21", "94"}, passwords.supervisor, true);
    add("RAMON", "CASTILLO", "SUPPLY OFFICER", "3", {"20", "18", "26", "119"}, passwords.staff, false);
    add("TERESA", "NAVARRO", "CHIEF NURSE", "1", {"98", "30", "31", "33", "28"}, passwords.supervisor, true);

    // One or two staff for every other location, so every location has someone to raise and receive requests.
    for (std::size_t l = 0; l < m_locations.size(); ++l) {
        const auto& location = m_locations[l];
        if (!location.active)
            continue;
        const bool issues = location.kind == LocationKind::Warehouse || location.kind == LocationKind::Store
            || location.kind == LocationKind::Pharmacy;
        const char* position = location.kind == LocationKind::Pharmacy
            ? "PHARMACIST"
            : (issues ? "STOCK CLERK" : (location.kind == LocationKind::Clinic ? "CLINIC NURSE" : "STAFF NURSE"));
        // Locations already staffed by the four above get one more employee. All others get two.
        const int count = m_staffByLocation.count(static_cast<int>(l)) ? 1 : 2;
        for (int i = 0; i < count; ++i) {
            const char* first = firstNames()[m_random.range(0, static_cast<int>(firstNames().size()) - 1)];
            const char* last = lastNames()[m_random.range(0, static_cast<int>(lastNames().size()) - 1)];
            add(first, last, position, issues ? "3" : "1", {location.id}, passwords.staff, false);
        }
    }

    Inserter defaults(m_db, "INVENTORY.tbInvDefaultEmployee", {"OfficerType", "EmployeeID"});
    // Indices 2 and 3 are the third and fourth employees added above.
    defaults.row(1, m_employees[2].code); // receiving officer: the supply officer
    defaults.row(2, m_employees[3].code); // validating officer: the chief nurse
}

void DemoBuilder::writeMasterData()
{
    Inserter units(m_db, "INVENTORY.tbInvUnitOfMeasure", {"UnitOfMeasureID", "UnitOfMeasure", "Status"});
    for (const auto& unit : schema::units()) {
        m_unitNames.emplace_back(unit.name);
        // Unit ids are the position plus one, which unitIndex() + 1 elsewhere relies on.
        units.row(static_cast<int>(m_unitNames.size()), unit.name, "A");
    }

    Inserter terms(m_db, "INVENTORY.tbInvTerms", {"TermsID", "Terms", "NoDays", "Status"});
    const std::pair<const char*, int> termList[]
        = {{"CASH ON DELIVERY", 0}, {"15 DAYS", 15}, {"30 DAYS", 30}, {"60 DAYS", 60}, {"90 DAYS", 90}};
    for (std::size_t t = 0; t < std::size(termList); ++t)
        terms.row(static_cast<int>(t + 1), termList[t].first, termList[t].second, "A");

    Inserter suppliers(m_db, "INVENTORY.tbInvSupplier",
        {"SupplierID", "SupplierName", "Status", "SupplierType", "Address1", "Address2", "Address3", "TermsID",
            "TelNum", "FreeGoods", "isVAT", "ContactPerson"});
    int supplierNumber = 0;
    for (const char* name : supplierNames()) {
        // Suppliers are numbered from 1, and supplier 9 is inactive. Manufacturers continue the
        // same numbering with type "M" and no terms, so the two kinds never share an id.
        const std::string id = std::to_string(++supplierNumber);
        m_supplierIds.push_back(id);
        const std::string phone
            = "(02) 8" + std::to_string(m_random.range(100, 999)) + "-" + std::to_string(m_random.range(1000, 9999));
        const std::string contact = std::string(firstNames()[supplierNumber % firstNames().size()]) + " "
            + lastNames()[(supplierNumber * 7) % lastNames().size()];
        suppliers.row(id, name, supplierNumber == 9 ? "I" : "A", "S",
            std::to_string(m_random.range(10, 999)) + " COMMERCE AVENUE", "BUSINESS DISTRICT", "SPRINGFIELD",
            m_random.range(1, 5), phone, m_random.chance(0.2), true, contact);
    }
    for (const char* name : manufacturerNames()) {
        const std::string id = std::to_string(++supplierNumber);
        m_manufacturerIds.push_back(id);
        suppliers.row(id, name, "A", "M", "", "", "", nullptr, "", false, false, "");
    }

    Inserter classifications(m_db, "INVENTORY.tbInvClassification",
        {"ItemClassificationID", "ItemClassificationName", "Status", "IsFixedAsset"});
    for (const auto& entry : schema::classifications())
        classifications.row(entry.id, entry.name, "A", entry.fixedAsset);

    Inserter categories(m_db, "INVENTORY.tbInvCategory", {"CategoryID", "Category", "Active"});
    Inserter genericClasses(m_db, "INVENTORY.tbforClassification", {"Node_Key", "ClassificationName"});
    // Each medicine category gets the next node number, in table order.
    int node = 0;
    for (const auto& entry : schema::categories()) {
        categories.row(entry.id, entry.name, true);
        if (entry.medicine)
            genericClasses.row(std::to_string(++node), entry.name);
    }

    // One generic name per medicine, under its category's node: node 3 holds generics 3.1, 3.2, ...
    Inserter generics(m_db, "INVENTORY.tbforGeneric", {"GenericID", "GenericName", "Node_Key"});
    std::map<std::string, int> nodeOfCategory;
    // Repeats the numbering above to map each medicine category to its node. Products in other
    // categories get no generic.
    node = 0;
    for (const auto& entry : schema::categories()) {
        if (entry.medicine)
            nodeOfCategory[entry.id] = ++node;
    }
    std::map<int, int> childrenOfNode;
    const auto products = schema::products();
    for (std::size_t p = 0; p < products.size(); ++p) {
        const auto found = nodeOfCategory.find(products[p].category);
        if (found == nodeOfCategory.end())
            continue;
        // The key is the node and the product's position within it: the third product of the first
        // medicine category gets "1.3". The id matches what writeItems stores in GenericID.
        const std::string key = std::to_string(found->second) + "." + std::to_string(++childrenOfNode[found->second]);
        generics.row("G" + std::to_string(1000 + p), products[p].name, key);
    }
}

} // namespace db::embedded::schema
