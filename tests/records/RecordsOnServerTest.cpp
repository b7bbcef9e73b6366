// The record classes' statements on the embedded server, with the suite's tables and procedures.
#include "RecordServer.h"
#include "ScriptedLookups.h"
#include "records/clsGeneric.h"
#include "records/clsItem.h"
#include "records/clsItemClass.h"
#include "records/clsLocation.h"
#include "records/clsSupplier.h"
#include "records/clsTerms.h"
#include "records/clsUnitOfMeasure.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

using clsLocationOnServer = RecordServer;

// Existing codes 7 and 12 make the new code 13, so numbering follows the highest numeric value,
// although as text '7' sorts after '12'.
TEST_F(clsLocationOnServer, ANewLocationIsNumberedWrittenAndReadBack)
{
    db().execute("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('7', 'WARD 7')");
    db().execute("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('12', 'WARD 12')");
    clsLocation location;
    location.Description = "CENTRAL SUPPLY";
    location.IsWareHouse = true;
    location.IsDispensingArea = false;
    location.WDPrefix = "CS-";
    location.LTDays = 4;
    // With Code empty, Update inserts a row and fills Code with the number it chose.
    ASSERT_TRUE(location.Update(db()));
    EXPECT_EQ(location.Code, "13");

    // Stored negated: a warehouse holds 0.
    const db::Recordset row
        = db().open("SELECT isWarehouse, isDispensingArea FROM tbInvLocation WHERE LocationID = '13'");
    // Exactly one row under code 13 shows the insert ran once.
    ASSERT_EQ(row.recordCount(), 1u);
    EXPECT_EQ(row.at(0, 0), db::Value(false));
    // The dispensing flag is inverted too: false is stored as 1.
    EXPECT_EQ(row.at(0, 1), db::Value(true));

    clsLocation loaded;
    // LoadLocation undoes the inversion, so the flags read back as they were set.
    ASSERT_TRUE(loaded.LoadLocation("13", db()));
    EXPECT_EQ(loaded.Description, "CENTRAL SUPPLY");
    EXPECT_TRUE(loaded.IsWareHouse);
    EXPECT_FALSE(loaded.IsDispensingArea);
    EXPECT_EQ(loaded.WDPrefix, "CS-");
    EXPECT_DOUBLE_EQ(loaded.LTDays, 4);

    loaded.Description = "CENTRAL SUPPLY ROOM";
    // Code is now set, so this save updates row 13 in place; the reload checks the flag is not
    // inverted a second time.
    ASSERT_TRUE(loaded.Update(db()));
    clsLocation again;
    ASSERT_TRUE(again.LoadLocation("13", db()));
    EXPECT_EQ(again.Description, "CENTRAL SUPPLY ROOM");
    EXPECT_TRUE(again.IsWareHouse);
}

// An empty table gives the first code 1.
TEST_F(clsLocationOnServer, TheFirstLocationIsNumberedOne)
{
    clsLocation location;
    location.Description = "WARD 1";
    ASSERT_TRUE(location.Update(db()));
    EXPECT_EQ(location.Code, "1");
    EXPECT_EQ(db().open("SELECT Location FROM tbInvLocation WHERE LocationID = '1'").at(0, 0), db::Value("WARD 1"));
}

// An older table lacks some columns: the others are still written.
TEST_F(clsLocationOnServer, ColumnsTheTableLacksAreNotWritten)
{
    // The rebuilt table has no column for WDPrefix (only RRPrefix and POPrefix), so Update has to
    // leave that value out while still writing the description and LTDays.
    changeSchema("DROP TABLE tbInvLocation");
    changeSchema("CREATE TABLE tbInvLocation (LocationID varchar(4) NOT NULL PRIMARY KEY, Location varchar(50), "
                 "Status varchar(1), isWarehouse bit, isDispensingArea bit, AllowOrder bit, RRPrefix varchar(2), "
                 "POPrefix varchar(2), MarkUp float, ExcludePriceUpdate bit, FloorDays float, LTDay float, "
                 "DivisionID varchar(4), isBranch bit, UseListCost bit, isPharmaceutical bit, "
                 "InRequestLocation bit)");
    db().execute("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('7', 'WARD 7')");
    clsLocation location;
    ASSERT_TRUE(location.LoadLocation("7", db()));
    location.Description = "WARD SEVEN";
    location.WDPrefix = "W7-";
    location.LTDays = 3;
    ASSERT_TRUE(location.Update(db()));
    clsLocation loaded;
    ASSERT_TRUE(loaded.LoadLocation("7", db()));
    EXPECT_EQ(loaded.Description, "WARD SEVEN");
    EXPECT_DOUBLE_EQ(loaded.LTDays, 3);
}

TEST_F(clsLocationOnServer, AQuoteInTheCodeStaysInsideIt)
{
    db().execute("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('7', 'WARD 7')");
    clsLocation location;
    // The quote and the OR clause become part of the code searched for, so no row matches and the
    // load fails although row 7 exists.
    EXPECT_FALSE(location.LoadLocation("7' OR '1'='1", db()));
}

// The highest code 9999 leaves no four-digit code free, so Update must throw instead of numbering
// the row 10000.
TEST_F(clsLocationOnServer, ANewLocationPastTheLastFourDigitCodeIsRefused)
{
    db().execute("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('9999', 'WARD 9999')");
    clsLocation location;
    location.Description = "ONE TOO MANY";
    try {
        location.Update(db());
        FAIL() << "a fifth digit was accepted as " << location.Code;
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("every location code of at most 4 digits is taken"), std::string::npos)
            << error.what();
    }
    // The refused save writes nothing: the seeded row is still the only one.
    EXPECT_EQ(db().open("SELECT * FROM tbInvLocation").recordCount(), 1u);
}

TEST_F(clsLocationOnServer, SiteTOLMIReadsTheDivision)
{
    // app::state() is shared program state; the client name TOLMI makes LoadLocation also read the
    // location's division through its DivisionID.
    app::state().ClientName = "TOLMI";
    db().execute("INSERT INTO tbInvDivision (DivisionID, DivisionName) VALUES ('D1', 'NURSING')");
    db().execute("INSERT INTO tbInvLocation (LocationID, Location, DivisionID) VALUES ('3', 'WARD 3', 'D1')");
    clsLocation location;
    ASSERT_TRUE(location.LoadLocation("3", db()));
    EXPECT_EQ(location.DivID, "D1");
    EXPECT_EQ(location.DivName, "NURSING");
    EXPECT_FALSE(location.LoadLocation("4", db()));
}

// Seeds item 1001 stocked at location 5 (OnHand 40, limits 10 and 90, average cost 2.45), plus the
// unit, supplier and location its sub-records read.
class clsItemOnServer : public RecordServer {
protected:
    void SetUp() override
    {
        RecordServer::SetUp();
        // isWarehouse 0 is how a warehouse is stored, so location 5 loads with IsWareHouse true.
        db().execute("INSERT INTO tbInvLocation (LocationID, Location, isWarehouse) VALUES ('5', 'PHARMACY', 0)");
        db().execute("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (3, 'BOX', 'A')");
        db().execute("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S1', 'ACME')");
        db().execute("INSERT INTO tbInvMaster (ItemID, ItemName, SupplierID, UnitOfMeasureID, Packing, ListCost, "
                     "IsSeniorDiscounted) VALUES ('1001', 'PARACETAMOL', 'S1', 3, 100, 2.5, 1)");
        db().execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, MaxStockLevel, AverageCost, "
                     "ItemStatus) VALUES ('1001', '5', 40, 10, 90, 2.45, 0)");
        // Binds the record to the test connection; the later loads and sub-record reads go through
        // it.
        m_item.ActiveConnection(&db());
    }

    clsItem m_item;
};

TEST_F(clsItemOnServer, LoadItemReadsTheStockProcedure)
{
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    EXPECT_DOUBLE_EQ(m_item.OnHand, 40);
    EXPECT_DOUBLE_EQ(m_item.MinimumStockLevel, 10);
    EXPECT_DOUBLE_EQ(m_item.MaxStock, 90);
    // The stored 2.45 reads back as Currency{24500}, so a Currency holds ten-thousandths.
    EXPECT_EQ(m_item.AverageCost, db::Currency{24500});
    EXPECT_EQ(m_item.UOMDescription, "BOX");
    EXPECT_EQ(m_item.Packing, 100);
    EXPECT_EQ(m_item.ItemMaster().ItemName, "PARACETAMOL");
    EXPECT_EQ(m_item.ItemMaster().Supplier().SupplierName, "ACME");
    EXPECT_EQ(m_item.Location().Description, "PHARMACY");
    EXPECT_TRUE(m_item.Location().IsWareHouse);

    // No stock row exists for 1001 at location 6, so the load fails and clears OnHand from 40 to
    // 0.
    EXPECT_FALSE(m_item.LoadItem("1001", "6"));
    EXPECT_DOUBLE_EQ(m_item.OnHand, 0);
}

// The statements each load sends, counted through the trace hook.
class clsItemLoads : public clsItemOnServer {
protected:
    // Adds location 9, items 1002 and '0', and stock for 1001 at 9 (OnHand 3), 1002 at 5 and '0'
    // at 5.
    void SetUp() override
    {
        clsItemOnServer::SetUp();
        db().execute("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('9', 'WARD 9')");
        db().execute("INSERT INTO tbInvMaster (ItemID, ItemName, UnitOfMeasureID, IsSeniorDiscounted) VALUES "
                     "('1002', 'GAUZE', 3, 0), ('0', 'ZERO', 3, 0)");
        db().execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand, ItemStatus) VALUES ('1001', '9', 3, 0), "
                     "('1002', '5', 8, 0), ('0', '5', 1, 0)");
        // Installed after the seeding, so m_statements counts only what the test itself sends.
        db().setTraceHook([this](const std::string&) { ++m_statements; });
    }
    void TearDown() override
    {
        // Removed before the base TearDown, so statements sent while tearing down no longer reach
        // a lambda holding this.
        db().setTraceHook({});
        clsItemOnServer::TearDown();
    }

    int m_statements = 0;
};

TEST_F(clsItemLoads, TheHeldItemAtTheSameLocationIsNotReadAgain)
{
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    // The second load of 1001 at 5 sends nothing, leaving the count at 1.
    EXPECT_EQ(m_statements, 1);

    // Another location has its own stock: it is read, not answered with the held figures.
    ASSERT_TRUE(m_item.LoadItem("1001", "9"));
    // OnHand 3 is location 9's figure, not the 40 held from location 5.
    EXPECT_DOUBLE_EQ(m_item.OnHand, 3);
    EXPECT_EQ(m_statements, 2);
}

// A reset clears only some values: the rest keep what the earlier item left. A quote stays inside the code.
TEST_F(clsItemLoads, AnUnknownItemResetsButKeepsTheEarlierItemsUnresetValues)
{
    // Each pass first loads 1001 so the reset has values to clear; O'BRIEN carries a quote that
    // must not break the statement.
    for (const char* unknown : {"ZZ", "O'BRIEN"}) {
        SCOPED_TRACE(unknown);
        ASSERT_TRUE(m_item.LoadItem("1001", "5"));
        EXPECT_FALSE(m_item.LoadItem(unknown, "5"));
        EXPECT_EQ(m_item.ItemID, "");
        EXPECT_DOUBLE_EQ(m_item.OnHand, 0);
        EXPECT_EQ(m_item.AverageCost, db::Currency{});
        // UOMDescription is one of the values left over: BOX from 1001 survives the failed load.
        EXPECT_EQ(m_item.UOMDescription, "BOX");
    }
}

TEST_F(clsItemLoads, ABlankItemIDResetsWithoutAQuery)
{
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    // A code of only spaces counts as blank: the load succeeds, resets the record and sends no
    // statement.
    EXPECT_TRUE(m_item.LoadItem("   ", "5"));
    EXPECT_EQ(m_item.ItemID, "");
    EXPECT_DOUBLE_EQ(m_item.OnHand, 0);
    EXPECT_EQ(m_statements, 1);
}

TEST_F(clsItemLoads, SubRecordsAreLoadedOnFirstUseAndReleasedOnReload)
{
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    EXPECT_EQ(m_item.ItemMaster().ItemName, "PARACETAMOL");
    EXPECT_EQ(&m_item.ItemMaster(), &m_item.ItemMaster());
    EXPECT_EQ(m_item.Location().Description, "PHARMACY");
    EXPECT_EQ(&m_item.Location(), &m_item.Location());
    // Three statements: the stock load, then one read each on the first ItemMaster() and
    // Location() calls; the repeated calls reuse the same objects without reading.
    EXPECT_EQ(m_statements, 3);

    ASSERT_TRUE(m_item.LoadItem("1002", "5"));
    // Loading 1002 released the held master, so this call reads GAUZE rather than returning
    // PARACETAMOL.
    EXPECT_EQ(m_item.ItemMaster().ItemName, "GAUZE");
}

// Replaces both lookup screens with scripted ones for each test, on top of the counted loads.
class clsItemSearch : public clsItemLoads {
protected:
    LookupScript m_script;
    // Declared after m_script so it is built after it and destroyed first, restoring the factories
    // while the script they capture still exists.
    ScopedScriptedLookups m_lookups{m_script};
};

TEST_F(clsItemSearch, ADirectHitIsLoadedWithoutShowingTheLookup)
{
    m_script.directHits["PARA"] = "1001";
    // Ward 9 and 9 name the requesting location, 5 the source; OnHand 40 is location 5's stock, so
    // the hit was loaded at the source, not at 9 whose OnHand is 3.
    EXPECT_TRUE(m_item.SearchItem("PARA", "Ward 9", "9", "5"));
    EXPECT_EQ(m_item.ItemID, "1001");
    EXPECT_DOUBLE_EQ(m_item.OnHand, 40);
    EXPECT_TRUE(m_script.shown.empty());
    EXPECT_EQ(app::state().LookupResult, db::Value("1001"));
    EXPECT_EQ(m_script.locationName, "Ward 9");
    EXPECT_EQ(m_script.locationID, "9");
    EXPECT_EQ(m_script.sourceLocationID, "5");
}

TEST_F(clsItemSearch, AnEmptySearchTextAlwaysShowsTheLookup)
{
    // Even with a direct hit scripted for the empty text, SearchItem shows the screen and loads
    // the picked 1001.
    m_script.directHits[""] = "1001";
    m_script.answers.push_back(pick("1001"));
    EXPECT_TRUE(m_item.SearchItem("", "Ward 9", "9", "5"));
    EXPECT_EQ(m_script.shown, std::vector<std::string>{"frmItemLookup"});
    EXPECT_EQ(m_item.ItemID, "1001");
}

// The pick is loaded at the source location (6 stocks nothing), not at the requesting one.
TEST_F(clsItemSearch, ThePickIsLoadedAtTheSourceLocation)
{
    m_script.answers.push_back(pick("1001"));
    EXPECT_FALSE(m_item.SearchItem("PARA", "Pharmacy", "5", "6"));
    // The single statement is the stock read of 1001 at location 6, which finds no row, so
    // SearchItem fails.
    EXPECT_EQ(m_statements, 1);
}

// Close leaves the number 0: nothing was picked, so nothing is loaded and the record stays as it was.
TEST_F(clsItemSearch, ClosingTheLookupLoadsNothing)
{
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    m_script.answers.push_back(closeWithZero());
    // The close answer is the number 0, so SearchItem returns false without loading.
    EXPECT_FALSE(m_item.SearchItem("PARA", "Ward 9", "9", "5"));
    EXPECT_EQ(m_item.ItemID, "1001");
    EXPECT_EQ(m_statements, 1);
}

TEST_F(clsItemSearch, AnItemWhoseCodeIsZeroCanStillBePicked)
{
    // pick("0") leaves the text "0", unlike the number 0 a close leaves, so this code is loaded as
    // a pick.
    m_script.answers.push_back(pick("0"));
    EXPECT_TRUE(m_item.SearchItem("PARA", "Ward 9", "9", "5"));
    EXPECT_EQ(m_item.ItemID, "0");
}

TEST_F(clsItemOnServer, TheItemMasterIsSavedAndNumberedOnTheServer)
{
    ASSERT_TRUE(m_item.LoadItem("1001", "5"));
    // ItemMaster() reads the master row of the loaded item; saving through this reference updates
    // row 1001.
    clsItemMaster& master = m_item.ItemMaster();
    master.ItemDesc = "500 MG";
    master.ItemClassTag = "RX";
    ASSERT_TRUE(master.Update());
    const db::Recordset saved = db().open("SELECT ItemDesc, ItemClass, SupplierID, UnitOfMeasureID FROM tbInvMaster "
                                          "WHERE ItemID = '1001'");
    // ItemClassTag lands in the ItemClass column, and the supplier and unit links from the seeded
    // row are written back unchanged.
    EXPECT_EQ(saved.rows().at(0),
        (db::Recordset::Row{db::Value("500 MG"), db::Value("RX"), db::Value("S1"), db::Value(int64_t{3})}));

    // New codes follow the highest numeric part of the codes, a P left out.
    db().execute("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('P1041', 'GAUZE')");
    // With codes 1001 and P1041 the numeric parts are 1001 and 1041, so the new code is 1042.
    clsItemMaster fresh;
    fresh.ActiveConnection(&db());
    fresh.ItemName = "COTTON";
    ASSERT_TRUE(fresh.Update());
    EXPECT_EQ(fresh.ItemID, "1042");
    clsItemMaster loaded;
    loaded.ActiveConnection(&db());
    ASSERT_TRUE(loaded.LoadItem("1042"));
    EXPECT_EQ(loaded.ItemName, "COTTON");
    EXPECT_EQ(loaded.MedicareType, "2");
}

// The texts of the first row's fields, as the program reads them.
std::vector<std::string> texts(const db::Recordset& rows)
{
    // Renders each field with toText, as the checks below compare: a true bit reads True, a
    // Currency{25000} reads 2.5.
    std::vector<std::string> fields;
    for (const db::Value& value : rows.rows().at(0))
        fields.push_back(value.toText());
    return fields;
}

// A new item is written with every field; a known item's save writes its Medicare type only when it has Medicare.
TEST_F(clsItemOnServer, EveryFieldOfTheItemMasterIsWrittenAndReadBack)
{
    // Starts with no ItemID, so Update inserts; 1001 is the only master code in this fixture,
    // making the new one 1002.
    clsItemMaster master;
    master.ActiveConnection(&db());
    master.ItemName = "IBUPROFEN";
    master.ItemDesc = "200MG";
    master.MarkupIn = 20;
    master.MarkupOut = 30;
    master.DownTime = 1.5;
    master.ListCost = db::Currency{25000};
    master.ItemStatus = 0;
    master.Packing = 100;
    master.BarCode = "480";
    master.MedicareType = "M";
    master.EndorseMedicine = "O";
    master.AverageCost = db::Currency{24500};
    master.SeniorCitizenDiscount = true;
    master.MedicareCategory = "A";
    master.GLCode = "GL";
    master.ItemClassTag = "RX";
    auto manufacturer = std::make_unique<clsSupplier>();
    manufacturer->SupplierID = "M1";
    // The manufacturer and class are set as sub-records whose codes, M1 and C1, are what the save
    // writes.
    master.Manufacturer(std::move(manufacturer));
    auto itemClass = std::make_unique<clsItemClass>();
    itemClass->Code = "C1";
    master.ItemClass(std::move(itemClass));
    ASSERT_TRUE(master.Update());
    EXPECT_EQ(master.ItemID, "1002");
    const std::string select = "SELECT ItemName, ItemDesc, MarkupIn, MarkupOut, DownTime, ListCost, "
                               "ItemClassificationID, ItemStatus, Packing, BarCode, MedicareType, IncludeInStatement, "
                               "OralInject, AverageCost, ManufacturerID, IsSeniorDiscounted, WithLotNumber, "
                               "MedicareCategory, GLCode FROM tbInvMaster WHERE ItemID = '1002'";
    // The row shows the mapping: EndorseMedicine goes to OralInject, SeniorCitizenDiscount to
    // IsSeniorDiscounted, IncludeInStatement and WithLotNumber come out True and False without
    // this test setting them, and MedicareType M is stored as 2 because WithMedicare is false.
    EXPECT_EQ(texts(db().open(select)),
        (std::vector<std::string>{"IBUPROFEN", "200MG", "20", "30", "1.5", "2.5", "C1", "0", "100", "480", "2", "True",
            "O", "2.45", "M1", "True", "False", "A", "GL"}))
        << "a new item without Medicare is of type 2";

    const std::string medicare = "SELECT MedicareType, ItemClass FROM tbInvMaster WHERE ItemID = '1002'";
    master.WithMedicare = true;
    ASSERT_TRUE(master.Update());
    // With WithMedicare set, the save writes MedicareType M; ItemClass keeps RX.
    EXPECT_EQ(texts(db().open(medicare)), (std::vector<std::string>{"M", "RX"}));
    master.WithMedicare = false;
    master.MedicareType = "X";
    ASSERT_TRUE(master.Update());
    // With WithMedicare cleared, the save leaves MedicareType out, so X is not written and M
    // stays.
    EXPECT_EQ(texts(db().open(medicare)), (std::vector<std::string>{"M", "RX"}));
}

TEST_F(clsItemOnServer, LinkedCodesWithoutTheirRowsAreKept)
{
    // Codes S9, M9, C9 and 9 point to no rows in their tables.
    db().execute("INSERT INTO tbInvMaster (ItemID, ItemName, SupplierID, ManufacturerID, ItemClassificationID, "
                 "UnitOfMeasureID, IsSeniorDiscounted) VALUES ('2002', 'GAUZE', 'S9', 'M9', 'C9', 9, 0)");
    clsItemMaster master;
    master.ActiveConnection(&db());
    ASSERT_TRUE(master.LoadItem("2002"));
    master.ItemDesc = "4 X 4";
    ASSERT_TRUE(master.Update());
    const db::Recordset saved = db().open("SELECT SupplierID, ManufacturerID, ItemClassificationID, UnitOfMeasureID "
                                          "FROM tbInvMaster WHERE ItemID = '2002'");
    // The save writes back the loaded codes rather than blanking links whose rows are missing.
    EXPECT_EQ(saved.rows().at(0),
        (db::Recordset::Row{db::Value("S9"), db::Value("M9"), db::Value("C9"), db::Value(int64_t{9})}));
}

TEST_F(clsItemOnServer, CodesPastFourDigitsAreNumberedWhole)
{
    // P10000 has numeric part 10000, so the next code is 10001 in full, not cut to four digits.
    db().execute("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('P10000', 'GAUZE')");
    clsItemMaster item;
    item.ActiveConnection(&db());
    item.ItemName = "COTTON";
    ASSERT_TRUE(item.Update());
    EXPECT_EQ(item.ItemID, "10001");
}

using MasterDataOnServer = RecordServer;

TEST_F(MasterDataOnServer, SupplierCodesPastFourDigitsAreNumberedWhole)
{
    db().execute("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('10000', 'ACME')");
    clsSupplier supplier;
    supplier.ActiveConnection(&db());
    supplier.SupplierName = "NEW SUPPLIER";
    ASSERT_TRUE(supplier.Update());
    EXPECT_EQ(supplier.SupplierID, "10001");
}

TEST_F(MasterDataOnServer, RecordsAreSavedAndLoadedBack)
{
    clsTerms terms;
    terms.ActiveConnection(&db());
    terms.Description = "NET 30";
    terms.NumberOfDays = 30;
    terms.Status = "A";
    ASSERT_TRUE(terms.Update());
    // An empty terms table gives the first code 1; the unit below is numbered the same way.
    EXPECT_EQ(terms.Code, 1);

    clsUnitOfMeasure unit;
    unit.ActiveConnection(&db());
    unit.Description = "BOTTLE";
    ASSERT_TRUE(unit.Update());
    EXPECT_EQ(unit.Code, 1);

    clsSupplier supplier;
    supplier.ActiveConnection(&db());
    supplier.SupplierName = "O'NEIL MEDICAL";
    // The first save inserts supplier 1; the name's quote must survive in the statement.
    ASSERT_TRUE(supplier.Update());
    supplier.SupplierName = "O'NEIL MEDICAL SUPPLY";
    auto withTerms = std::make_unique<clsTerms>();
    withTerms->Code = 1;
    supplier.Terms(std::move(withTerms));
    // The supplier now has a code, so this save updates it and links terms 1, which Terms() reads
    // back below.
    ASSERT_TRUE(supplier.Update());

    clsSupplier loaded;
    loaded.ActiveConnection(&db());
    ASSERT_TRUE(loaded.LoadSupplier("1"));
    EXPECT_EQ(loaded.SupplierName, "O'NEIL MEDICAL SUPPLY");
    EXPECT_EQ(loaded.Terms().Description, "NET 30");
}

// One save each: how a new row is numbered and what a known row's save writes, read back from the server.
TEST_F(MasterDataOnServer, NewRowsAreNumberedAndKnownRowsUpdated)
{
    const auto stored = [this](const std::string& select) { return db().open(select).rows().at(0); };
    using Row = db::Recordset::Row;

    // Each case: a statement to run first, the Code set before the save, the description, and the
    // ID the row is expected under.
    const struct {
        const char* before;
        const char* code;
        const char* description;
        const char* storedAs;
    } classes[] = {
        {"", "", "DRUGS", "1"}, // the first class of an empty table
        {"INSERT INTO tbInvClassification (ItemClassificationID) VALUES ('C09')", "New", "MEDICAL SUPPLIES", "C10"},
        {"", "C09", "CHILDREN'S DRUGS", "C09"},
    };
    // Cases share one table in order: an empty table numbers its first class 1, the seeded C09
    // makes the next new one C10, and the third case updates that C09 row.
    for (const auto& c : classes) {
        if (*c.before)
            db().execute(c.before);
        clsItemClass itemClass;
        itemClass.ActiveConnection(&db());
        itemClass.Code = c.code;
        itemClass.Description = c.description;
        itemClass.Status = "A";
        ASSERT_TRUE(itemClass.Update());
        EXPECT_EQ(stored("SELECT ItemClassificationName, Status FROM tbInvClassification WHERE ItemClassificationID "
                         "= '"
                      + std::string(c.storedAs) + "'"),
            (Row{db::Value(c.description), db::Value("A")}))
            << c.code;
    }

    // With terms 7 present, a new terms row is numbered 8.
    db().execute("INSERT INTO tbInvTerms (TermsID, Terms, NoDays) VALUES (7, 'NET 15', 15)");
    clsTerms newTerms;
    newTerms.ActiveConnection(&db());
    newTerms.Description = "NET 60";
    newTerms.NumberOfDays = 60;
    newTerms.Status = "A";
    ASSERT_TRUE(newTerms.Update());
    EXPECT_EQ(stored("SELECT Terms, NoDays FROM tbInvTerms WHERE TermsID = 8"),
        (Row{db::Value("NET 60"), db::Value(int64_t{60})}));
    clsTerms knownTerms;
    knownTerms.ActiveConnection(&db());
    // Code 7 is known, so this save updates row 7 instead of inserting.
    knownTerms.Code = 7;
    knownTerms.Description = "NET 30";
    knownTerms.NumberOfDays = 30;
    knownTerms.Status = "A";
    ASSERT_TRUE(knownTerms.Update());
    EXPECT_EQ(stored("SELECT Terms, NoDays, Status FROM tbInvTerms WHERE TermsID = 7"),
        (Row{db::Value("NET 30"), db::Value(int64_t{30}), db::Value("A")}));

    db().execute("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (3, 'BOX', 'A')");
    clsUnitOfMeasure knownUnit;
    knownUnit.ActiveConnection(&db());
    knownUnit.Code = 3;
    knownUnit.Description = "BOX";
    knownUnit.Status = "I";
    ASSERT_TRUE(knownUnit.Update());
    // The known unit's save changed Status from A to I.
    EXPECT_EQ(stored("SELECT Status FROM tbInvUnitOfMeasure WHERE UnitOfMeasureID = 3"), (Row{db::Value("I")}));

    // With supplier 41 present, the new one is numbered 42.
    db().execute("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('41', 'ACME')");
    clsSupplier newSupplier;
    newSupplier.ActiveConnection(&db());
    newSupplier.SupplierName = "O'NEIL MEDICAL";
    newSupplier.Status = "A";
    newSupplier.FreeGoods = true;
    ASSERT_TRUE(newSupplier.Update());
    // The new supplier has no terms, so TermsID stays null, and the unset VAT flag is stored
    // false.
    EXPECT_EQ(stored("SELECT RTRIM(SupplierName), TermsID, FreeGoods, isVAT FROM tbInvSupplier WHERE SupplierID = "
                     "'42'"),
        (Row{db::Value("O'NEIL MEDICAL"), db::Value(), db::Value(true), db::Value(false)}));
    clsSupplier knownSupplier;
    knownSupplier.ActiveConnection(&db());
    knownSupplier.SupplierID = "41";
    knownSupplier.SupplierName = "ACME";
    knownSupplier.VATSupplier = true;
    auto terms = std::make_unique<clsTerms>();
    terms->Code = 7;
    knownSupplier.Terms(std::move(terms));
    ASSERT_TRUE(knownSupplier.Update());
    // The known supplier's save writes terms 7, VATSupplier as isVAT true, and FreeGoods false
    // since it was left unset.
    EXPECT_EQ(stored("SELECT TermsID, FreeGoods, isVAT FROM tbInvSupplier WHERE SupplierID = '41'"),
        (Row{db::Value(int64_t{7}), db::Value(false), db::Value(true)}));
}

TEST_F(MasterDataOnServer, AGenericIsClassifiedByItsNodeKeyUpToTheFirstPoint)
{
    db().execute("INSERT INTO tbforClassification (Node_Key, ClassificationName) VALUES ('12', 'ANALGESICS')");
    db().execute("INSERT INTO tbforClassification (Node_Key, ClassificationName) VALUES ('4', 'ANTIBIOTICS')");
    // G1's node key 12.3, cut at its first point, is 12, the key of ANALGESICS.
    db().execute("INSERT INTO tbforGeneric (GenericID, GenericName, Node_Key) VALUES ('G1', 'PARACETAMOL', '12.3')");
    db().execute("INSERT INTO tbforGeneric (GenericID, GenericName, Node_Key) VALUES ('G2', 'AMOXICILLIN', '45')");
    db().execute("INSERT INTO tbforGeneric (GenericID, GenericName, Node_Key) VALUES ('G3', 'ZINC', '9')");
    clsGeneric generic;
    generic.ActiveConnection(&db());
    ASSERT_TRUE(generic.LoadGeneric("G1"));
    EXPECT_EQ(generic.GenericName(), "PARACETAMOL");
    EXPECT_EQ(generic.Classification(), "ANALGESICS");
    ASSERT_TRUE(generic.LoadGeneric("G2"));
    EXPECT_EQ(generic.Classification(), "ANTIBIOTICS");
    ASSERT_TRUE(generic.LoadGeneric("G3")); // no classification of its node
    EXPECT_EQ(generic.Classification(), "");
    // An unknown code, also one with a quote, clears the record.
    for (const char* unknown : {"G9", "G'X"}) {
        // Loading G1 first gives the failed load something to clear; G'X carries a quote.
        ASSERT_TRUE(generic.LoadGeneric("G1"));
        EXPECT_FALSE(generic.LoadGeneric(unknown));
        EXPECT_EQ(generic.GenericID(), "");
        EXPECT_EQ(generic.GenericName(), "");
    }
}

} // namespace
