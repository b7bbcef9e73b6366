/*
 * Generates the demo hospital's past activity: a year of withdraw requests in every state, some
 * also copied into the consolidation table, then a transfer header and details for each approved
 * request, with tag rows that have recent transfers received as another brand or as kit
 * components. It also writes request orders of four kinds against the warehouse, and finally the
 * counters that follow from both. All choices come from m_random, so the data depends on the order
 * in which these methods run. The requestable cache is shared by requests and request orders.
 * writeCounters reads m_documentCount and m_requestOrderCount, so it has to run after
 * writeRequests and writeRequestOrders, or it writes zeros.
 */
#include "db/embedded/schema/DemoBuilder.h"
#include "db/embedded/schema/DemoInserter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>

// What the hospital has done so far: requests in every state, the transfers issued against them, request orders
// and the number counters that follow from them.

namespace db::embedded::schema {

namespace {

// Counts scale linearly with the option: at scale 2 there are 2000 request documents and 120
// request orders.
constexpr int kRequestsPerScale = 1000;
constexpr int kRequestOrdersPerScale = 60;
constexpr int kDaysOfHistory = 365;
// Transfers for requests at most this many days old are left with status F, waiting to be
// acknowledged, instead of being posted.
constexpr int kDaysWaitingForAcknowledgement = 14;
// The operating-room supply keeps stock and raises requests too, replenished from the warehouse: its transfers are
// received into stock, kits among them.
constexpr const char* kReceivingStore = "26";

// Unverified and Verified have no status letter of their own; see statusOf.
enum class RequestState { Unverified, Verified, Processing, Approved, Cancelled, Deleted };

// Unverified and Verified fall to the default and return nullptr, which writeRequests treats as
// not yet processed and stores as a pending status.
const char* statusOf(RequestState state)
{
    switch (state) {
    case RequestState::Processing:
        return "P";
    case RequestState::Approved:
        return "A";
    case RequestState::Cancelled:
        return "C";
    case RequestState::Deleted:
        return "D";
    default:
        return nullptr;
    }
}

} // namespace

// Weighted draw over locations: inactive ones and kinds that raise no requests weigh 0 and are
// never chosen. With weights 3, 1, 0 the total is 4; a draw of 2 stops at the first location, and
// a draw of 3 passes it (3 − 3 = 0) and stops at the second.
int DemoBuilder::pickTarget()
{
    // Wards, clinics, the nursing office and the receiving store raise requests; the demo account's wards and the
    // store three times as often.
    int total = 0;
    std::vector<int> weights(m_locations.size(), 0);
    for (std::size_t l = 0; l < m_locations.size(); ++l) {
        const auto kind = m_locations[l].kind;
        const bool requests = kind == LocationKind::Ward || kind == LocationKind::Clinic || kind == LocationKind::Office
            || m_locations[l].id == kReceivingStore;
        if (requests && m_locations[l].active)
            weights[l] = isDemoWard(static_cast<int>(l)) || m_locations[l].id == kReceivingStore ? 3 : 1;
        total += weights[l];
    }
    int chosen = m_random.range(0, total - 1);
    for (std::size_t l = 0; l < weights.size(); ++l) {
        if (chosen < weights[l])
            return static_cast<int>(l);
        chosen -= weights[l];
    }
    return 0;
}

// Computed once per (target, source) pair and cached. Later calls return the first result even if
// stock changes afterwards. The returned reference stays valid because std::map never moves its
// nodes on insertion.
const std::vector<int>& DemoBuilder::requestable(int target, int source)
{
    // What a unit can ask of a source: items both keep, active at both and in the master, and not fixed assets.
    auto [found, added] = m_requestable.try_emplace({target, source});
    if (added) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const auto atTarget = m_stock.find(stockKey(target, static_cast<int>(i)));
            const auto atSource = m_stock.find(stockKey(source, static_cast<int>(i)));
            if (atTarget != m_stock.end() && atSource != m_stock.end() && !atTarget->second.inactive
                && !atSource->second.inactive && !m_items[i].inactive && !m_items[i].fixedAsset)
                found->second.push_back(static_cast<int>(i));
        }
    }
    return found->second;
}

// Chooses a random employee assigned to the location. at() throws std::out_of_range when the
// location has no staff entry.
const std::string& DemoBuilder::staffOf(int location)
{
    return m_employees[m_random.pick(m_staffByLocation.at(location))].code;
}

void DemoBuilder::writeRequests()
{
    const std::vector<const char*> requestColumns = {"DocumentNumber", "ItemID", "Quantity", "UnitCost", "ForRetail",
        "isADS", "LocationID", "TargetLocationID", "TransDate", "UserID", "Remarks", "isTOA", "isRequest", "VerifiedBy",
        "VerifiedDate", "Status", "ProcessDate", "ProcessBy"};
    Inserter requests(m_db, "INVENTORY.tbInvWithdrawRequest", requestColumns);
    Inserter consolidated(m_db, "INVENTORY.tbInvWithdrawRequestConsolidation", requestColumns);
    Inserter headers(m_db, "INVENTORY.tbInvWithdrawHeader",
        {"RecordNumber", "TransNum", "TransDate", "LocationID", "TargetLocationID", "RequestNumber", "ReleasedBy",
            "Remarks", "Status", "isTOA", "UserID", "PostedBy", "PostedDate"});
    Inserter details(m_db, "INVENTORY.tbInvWithdrawDetails",
        {"RecordNumber", "ItemID", "Quantity", "UnitCost", "LOTNumber", "ExpiryDate"});
    Inserter taggedItems(m_db, "INVENTORY.tbInvWDItemTransfer",
        {"RecordNumber", "SourceItem", "ReceivingItem", "QtyTransferred", "QtyReceived", "Status"});
    Inserter taggedKits(m_db, "INVENTORY.tbInvWDKitItemTransfer",
        {"RecordNumber", "SourceItem", "ReceivingItem", "QtyTransferred", "QtyReceived", "Status"});

    // Locations are looked up by their ID codes; the indexes are used for stock keys and for
    // m_locations.
    const int pharmacy = locationIndex("19");
    const int supplyRoom = locationIndex("18");
    const int warehouse = locationIndex("20");
    const int orSupply = locationIndex(kReceivingStore);
    const int operatingRoom = locationIndex("39");
    // Consolidated requests are listed from seven days before the first of the month.
    const int consolidationAge = m_today.day - 1 + 7;
    // Employees 1 and 3 serve as verifiers, so at least four employees must already be written.
    const std::string& supervisor = m_employees[1].code;
    const std::string& chiefNurse = m_employees[3].code;

    // Also kept for writeCounters, which stores it as the document sequence.
    m_documentCount = kRequestsPerScale * m_options.scale;
    int recordNumber = 0;
    for (int d = 0; d < m_documentCount; ++d) {
        const std::string document = std::to_string(d + 1);
        // Ages spread evenly from 365 days down to 1. With 1000 documents, d = 0 gives 365 and d =
        // 999 gives 365 − 364 = 1. The 64-bit product keeps large scales from overflowing.
        const int age = kDaysOfHistory - static_cast<int>(int64_t(d) * kDaysOfHistory / m_documentCount);
        const core::DateTime date = daysAgo(age, m_random.range(7, 16), m_random.range(0, 59));
        const int target = pickTarget();
        const double roll = m_random.unit();
        // The source is the pharmacy half the time, the supply room 35% and the warehouse 15%; the
        // operating room then switches to its own supply half the time.
        int source = roll < 0.5 ? pharmacy : (roll < 0.85 ? supplyRoom : warehouse);
        if (target == operatingRoom && m_random.chance(0.5))
            source = orSupply;
        // The store always draws from the warehouse, and so does any pair sharing fewer than three
        // items. The warehouse list can still be short or empty.
        if (target == orSupply || requestable(target, source).size() < 3)
            source = warehouse;
        const auto& candidates = requestable(target, source);

        std::set<int> chosen;
        // Capping at the candidate count lets the set-filling loop end. An empty list gives zero
        // lines and a request with no rows.
        const std::size_t lines
            = std::min<std::size_t>(static_cast<std::size_t>(m_random.range(3, 17)), candidates.size());
        while (chosen.size() < lines)
            chosen.insert(m_random.pick(candidates));
        // The extra kit may push the line count one above the drawn number.
        if (target == orSupply) {
            // The store's requests replenish its kits, among its supplies.
            std::vector<int> kits;
            std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kits),
                [&](int item) { return m_items[static_cast<std::size_t>(item)].product < 0; });
            if (!kits.empty())
                chosen.insert(m_random.pick(kits));
        }

        RequestState state;
        const double r = m_random.unit();
        // State follows age: requests up to 2 days old are only unverified or verified, those up
        // to 10 days have reached processing or approval, and older ones are mostly approved with
        // a few cancelled or deleted.
        if (age <= 2)
            state = r < 0.6 ? RequestState::Unverified : RequestState::Verified;
        else if (age <= 10)
            state = r < 0.2 ? RequestState::Verified : (r < 0.55 ? RequestState::Processing : RequestState::Approved);
        else
            state = r < 0.78 ? RequestState::Approved
                : r < 0.86   ? RequestState::Cancelled
                : r < 0.92   ? RequestState::Deleted
                : r < 0.96   ? RequestState::Processing
                             : RequestState::Verified;

        const std::string user = userFor(target);
        const std::string remarks = requestRemarks()[m_random.range(0, static_cast<int>(requestRemarks().size()) - 1)];
        // Deleted requests carry no verifier, like unverified ones.
        const bool verified = state != RequestState::Unverified && state != RequestState::Deleted;
        const std::optional<std::string> verifiedBy
            = verified ? std::optional<std::string>(isDemoWard(target) ? supervisor : chiefNurse) : std::nullopt;
        const std::optional<core::DateTime> verifiedDate
            = verified ? std::optional<core::DateTime>(daysAgo(age, 17, 30)) : std::nullopt;
        const char* status = statusOf(state);
        const bool processed = status != nullptr;
        // A deletion is recorded as done by the requester; every other processed request is
        // recorded as done by staff at the source.
        const std::optional<std::string> processBy = !processed ? std::nullopt
            : state == RequestState::Deleted                    ? std::optional<std::string>(user)
                                                                : std::optional<std::string>(staffOf(source));
        const std::optional<core::DateTime> processDate
            = processed ? std::optional<core::DateTime>(daysAgo(age - 1, 9, 0)) : std::nullopt;
        // Only the demo account's wards are consolidated, and only every third document within the
        // consolidation window.
        const bool consolidate = age <= consolidationAge && isDemoWard(target) && d % 3 == 0;

        struct Line {
            int item;
            double quantity;
        };
        std::vector<Line> written;
        for (int item : chosen) {
            const Item& it = m_items[static_cast<std::size_t>(item)];
            // Items listing above 500 are requested in ones to fives; cheaper ones in 2 to 60.
            const double quantity = it.listCost > 500 ? m_random.range(1, 5) : m_random.range(2, 60);
            const char* retail = it.medicine && m_random.chance(0.3) ? "Y" : "N";
            // at() cannot throw here because requestable only lists items with a stock row at the
            // target.
            const bool ads = m_stock.at(stockKey(target, item)).ads;
            // Pending requests are stored with Null or an empty status; both mean pending.
            const std::optional<std::string> statusText = status ? std::optional<std::string>(status)
                : d % 2 == 0                                     ? std::optional<std::string>("")
                                                                 : std::nullopt;
            // The same row goes to the request table and, when consolidating, to the consolidation
            // table; the nullptr entry is skipped.
            for (Inserter* table : {&requests, consolidate ? &consolidated : nullptr}) {
                if (table)
                    table->row(document, it.id, quantity, it.listCost, retail, ads, m_locations[source].id,
                        m_locations[target].id, date, user, remarks, false, true, verifiedBy, verifiedDate, statusText,
                        processDate, processBy);
            }
            written.push_back({item, quantity});
        }

        // Only approved requests become transfers, so recordNumber counts transfers, not
        // documents.
        if (state != RequestState::Approved)
            continue;

        // The source issued the request: a transfer that waits for the unit's acknowledgement when recent.
        ++recordNumber;
        const bool waiting = age <= kDaysWaitingForAcknowledgement;
        // Every third waiting transfer still carries the placeholder number NEW; the others get
        // the source ID and record number, e.g. 19-42.
        const std::string transNum
            = waiting && recordNumber % 3 == 0 ? "NEW" : m_locations[source].id + "-" + std::to_string(recordNumber);
        const std::string releasedBy = staffOf(source);
        // Waiting transfers have status F and no PostedBy or PostedDate. The others are P, posted
        // by the requester a day after issue, but never in the future thanks to the clamp at 0.
        headers.row(recordNumber, transNum, daysAgo(age - 1, 10, 0), m_locations[source].id, m_locations[target].id,
            document, releasedBy, remarks, waiting ? "F" : "P", false, releasedBy,
            waiting ? std::nullopt : std::optional<std::string>(user),
            waiting ? std::nullopt : std::optional<core::DateTime>(daysAgo(std::max(0, age - 2), 14, 0)));

        bool tagged = false;
        for (const Line& line : written) {
            const Item& it = m_items[static_cast<std::size_t>(line.item)];
            // One line in five is issued short at 70%, floored but at least 1: 5 gives 3, and 1
            // gives 0 raised to 1.
            const double issued = m_random.chance(0.8) ? line.quantity : std::max(1.0, std::floor(line.quantity * 0.7));
            // Only medicines get a lot, built from last year and the item index, and an expiry 120
            // to 700 days ahead (negative days ago).
            const std::optional<std::string> lot = it.medicine
                ? std::optional<std::string>("L" + std::to_string(m_today.year - 1) + "-" + std::to_string(line.item))
                : std::nullopt;
            const std::optional<core::DateTime> expiry
                = it.medicine ? std::optional<core::DateTime>(daysAgo(-m_random.range(120, 700), 0, 0)) : std::nullopt;
            details.row(recordNumber, it.id, issued, it.averageCost, lot, expiry);
            if (!waiting)
                continue;

            // Some waiting transfers carry a line to be received as another brand's pieces, and kits as their
            // components.
            if (it.product >= 0 && !tagged && recordNumber % 5 == 0) {
                tagged = true;
                taggedItems.row(recordNumber, it.id, m_items[static_cast<std::size_t>(otherBrand(line.item))].id,
                    issued, issued * it.packing, nullptr);
            }
            // Every kit line on a waiting transfer is tagged once per component, received as
            // issued × the component's quantity.
            for (const auto& [component, qty] : it.components)
                taggedKits.row(recordNumber, it.id, m_items[static_cast<std::size_t>(component)].id, issued,
                    issued * qty, nullptr);
        }
    }
}

// Items i and i + m_variantCount are brands of one form, so item % m_variantCount is the form's
// first brand. With 50 forms, item 120 gives 20. Item 20 gives 70, unless 70 is past the end or is
// a kit, in which case 20 itself comes back.
int DemoBuilder::otherBrand(int item) const
{
    if (m_items[static_cast<std::size_t>(item)].product < 0)
        return item;
    const int firstBrand = item % m_variantCount;
    const int other = firstBrand != item ? firstBrand : item + m_variantCount;
    return other < static_cast<int>(m_items.size()) && m_items[static_cast<std::size_t>(other)].product >= 0 ? other
                                                                                                             : item;
}

void DemoBuilder::writeRequestOrders()
{
    Inserter orders(m_db, "INVENTORY.tbInvRequestOrder",
        {"DocumentNumber", "LocationID", "TargetLocationID", "ItemID", "Qty", "UnitCost", "TotalCost", "UserID",
            "TransDate", "Remarks", "ReqType", "isRequest", "VerifiedBy", "VerifiedDate", "Status", "ProcessDate",
            "ProcessBy", "Reason", "isPosted", "RJEPRemarks1", "RJEPRemarks2", "RJEPRemarks3", "SupplierID"});
    // Kinds cycle by n % 4, and each kind counts its own numbers, e.g. RJEP-<year>-3. The counter
    // advances before the empty-candidate check, so a skipped order still uses up its number.
    const char* const prefixes[] = {"RO-", "CO-", "RJEP-", "OF-"};
    const int warehouse = locationIndex("20");
    const int count = kRequestOrdersPerScale * m_options.scale;

    for (int n = 0; n < count; ++n) {
        const int kind = n % 4;
        const std::string number
            = prefixes[kind] + std::to_string(m_today.year) + "-" + std::to_string(++m_requestOrderCount[kind]);
        // Order ages spread evenly from 120 days down; only those older than 30 days can be posted
        // or deleted.
        const int age = 120 - static_cast<int>(int64_t(n) * 120 / count);
        const core::DateTime date = daysAgo(age, m_random.range(8, 16), m_random.range(0, 59));
        const int target = pickTarget();
        const auto& candidates = requestable(target, warehouse);
        if (candidates.empty())
            continue;
        const std::string user = userFor(target);

        const double r = m_random.unit();
        // The same draw splits the older orders: under 0.6 posted, 0.6 to 0.7 deleted, the rest
        // still open.
        const bool posted = age > 30 && r < 0.6;
        const bool deleted = age > 30 && !posted && r < 0.7;
        // Posted orders are always verified; the others are verified half the time.
        const bool verified = posted || m_random.chance(0.5);
        const std::optional<std::string> verifiedBy
            = verified ? std::optional<std::string>(m_employees[3].code) : std::nullopt;
        const std::optional<core::DateTime> verifiedDate
            = verified ? std::optional<core::DateTime>(daysAgo(age, 17, 0)) : std::nullopt;
        const std::optional<std::string> status = posted ? std::optional<std::string>("P")
            : deleted                                    ? std::optional<std::string>("D")
                                                         : std::nullopt;
        const bool processed = posted || deleted;
        const std::optional<core::DateTime> processDate
            = processed ? std::optional<core::DateTime>(daysAgo(age - 3, 11, 0)) : std::nullopt;
        const std::optional<std::string> processBy
            = processed ? std::optional<std::string>(deleted ? user : m_employees[2].code) : std::nullopt;
        const std::optional<std::string> reason
            = deleted ? std::optional<std::string>("ITEM RECEIVED FROM DONATION") : std::nullopt;
        // Only RJEP orders carry the three justification remarks, and only OF orders name a
        // supplier.
        const bool rjep = kind == 2;
        auto rjepText = [&](const char* text) { return rjep ? std::optional<std::string>(text) : std::nullopt; };
        const std::optional<std::string> supplier
            = kind == 3 ? std::optional<std::string>(m_random.pick(m_supplierIds)) : std::nullopt;

        std::set<int> chosen;
        const std::size_t lines
            = std::min<std::size_t>(static_cast<std::size_t>(m_random.range(1, 4)), candidates.size());
        while (chosen.size() < lines)
            chosen.insert(m_random.pick(candidates));
        for (int item : chosen) {
            const Item& it = m_items[static_cast<std::size_t>(item)];
            const double qty = m_random.range(10, 200);
            // Medicines are ordered at 95% of list, rounded to cents: 12.34 becomes
            // round(1172.3)/100 = 11.72. The line total is rounded the same way.
            const double cost = it.medicine ? std::round(it.listCost * 95) / 100 : it.listCost;
            orders.row(number, "20", m_locations[target].id, it.id, qty, cost, std::round(qty * cost * 100) / 100, user,
                date, "ITEMS NOT AVAILABLE AT THE SOURCE", kind, true, verifiedBy, verifiedDate, status, processDate,
                processBy, reason, posted, rjepText("PATIENT CENSUS ABOVE CAPACITY"),
                rjepText("PROCEDURES WOULD BE POSTPONED"), rjepText("DELIVERY OF THE REGULAR ORDER WAS DELAYED"),
                supplier);
        }
    }
}

// Stores the last request document number and the last number of each order kind, so both
// generators must already have run.
void DemoBuilder::writeCounters()
{
    Inserter sequence(m_db, "INVENTORY.tbInvMRISDocnum", {"SequenceNumber"});
    sequence.row(m_documentCount);
    Inserter counters(m_db, "INVENTORY.tbInvCANumber", {"RONumber", "CONumber", "RJEPNumber", "OFNumber"});
    counters.row(m_requestOrderCount[0], m_requestOrderCount[1], m_requestOrderCount[2], m_requestOrderCount[3]);
}

} // namespace db::embedded::schema
