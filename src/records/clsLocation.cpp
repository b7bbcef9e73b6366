/*
 * Reads and writes one row of tbInvLocation. LoadLocation picks the statement for the site, resets
 * when no row comes back, and otherwise hands the row to loadRow, which fills properties by
 * upper-cased column name. Update looks up Code to choose between insert and update, numbering a
 * new location first, then RunUpdate reads the table's column names and runs one parameterised
 * batch from updateBatch and updateParameters. Each public step keeps a line marker so the error
 * it raises names the step that failed.
 */
#include "records/clsLocation.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "app/modTools2.h"
#include "db/Command.h"
#include "db/Error.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Prefix of the source each error is raised from; the operation name is appended.
const std::string kSource = "prjInventory.clsLocation.";
// Used by Update: a new code longer than this is refused rather than stored.
constexpr std::size_t kLocationIDWidth = 4; // tbInvLocation.LocationID is varchar(4)

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The declared variables of the write batch: every column of the table the suite knows, though twenty are set.
const char* const kDeclarations
    = "DECLARE @LocationID varchar(4)   ,@Location varchar(50)   ,@Status varchar(1)"
      "   ,@isWareHouse bit   ,@isDispensingArea bit   ,@AllowOrder bit   ,@AllowReceive bit"
      "   ,@ClinicCode varchar(2)   ,@InventoryType varchar(2)   ,@OldLocationID varchar(4)"
      "   ,@AuditID varchar(2)   ,@PriceSource bit   ,@POCounter int   ,@RRPrefix varchar(2)"
      "   ,@RevenueID varchar(2)   ,@CostCenter varchar(1)   ,@POForm tinyint"
      "   ,@IncomeCode varchar(12)   ,@POPrefix varchar(2)   ,@GroupID varchar(5)"
      "   ,@SapSectionID varchar(3)   ,@isDunroxPrice bit   ,@WDCounter int"
      "   ,@SapLocationID varchar(15)   ,@MarkUp float   ,@ExcludePriceUpdate bit"
      "   ,@LocationTypeID int   ,@BusinessTypeID int   ,@WDPrefix varchar(20)"
      "   ,@DivisionID varchar(4)   ,@UseListCost bit   ,@isVATABLE bit"
      "   ,@inRequestLocation bit   ,@isPharmaPrice bit   ,@CeilingDays float"
      "   ,@FloorDays float   ,@LTDay float   ,@isBranch bit   ,@isPharmaceutical bit;";

// Twenty positional placeholders, one per entry of updateParameters and in the same order; adding,
// removing or moving a SET here means doing the same there. Variables set here are declared even
// when the table lacks their column, so the batch stays valid.
const char* const kAssignments = " SET @LocationId = ?; SET @Location = ?; SET @Status = ?; SET @IsWareHouse = ?;"
                                 " SET @isDispensingArea = ?; SET @AllowOrder = ?; SET @RRPrefix = ?;"
                                 " SET @POPrefix = ?; SET @MarkUp = ?; SET @ExcludePriceUpdate = ?;"
                                 " SET @CeilingDays = ?; SET @FloorDays = ?; SET @LTDay = ?; SET @DivisionID = ?;"
                                 " SET @WDPrefix = ?; SET @isBranch = ?; SET @UseListCost = ?;"
                                 " SET @isPharmaceutical = ?; SET @isVATABLE = ?; SET @inRequestLocation = ?;";

/** A written column after the fixed ones: its insert piece, its variable piece, its update piece, and the
 *  upper-case column the table must have (empty: always written). */
struct OptionalColumn {
    const char* insertName;
    const char* variable;
    const char* assignment;
    const char* requiredColumn;
};

// The order is the same for the insert column list and the SELECT list, so each name lines up with
// its variable. DivisionID has no required column and is written on every schema.
const OptionalColumn kOptionalColumns[] = {
    {"   ,CeilingDays", "   ,@CeilingDays", "   ,CeilingDays = @CeilingDays", "CEILINGDAYS"},
    {"   ,FloorDays", "   ,@FloorDays", "   ,FloorDays = @FloorDays", "FLOORDAYS"},
    {"   ,LTDay", "   ,@LTDay", "   ,LTDay = @LTDay", "LTDAY"},
    {"   ,DivisionID", "   ,@DivisionID", "   ,DivisionID = @DivisionID", ""},
    {"   ,WDPrefix", "   ,@WDPrefix", "   ,WDPrefix = @WDPrefix", "WDPREFIX"},
    {" ,isBranch", " ,@isBranch", " ,isBranch = @isBranch", "ISBRANCH"},
    {" ,UseListCost", " ,@UseListCost", " ,UseListCost = @UseListCost", "USELISTCOST"},
    {" ,isPharmaceutical", " ,@isPharmaceutical", " ,isPharmaceutical = @isPharmaceutical", "ISPHARMACEUTICAL"},
    {" ,isVATABLE", " ,@isVATABLE", " ,isVATABLE = @isVATABLE", "ISVATABLE"},
    {" ,inRequestLocation", " ,@inRequestLocation", " ,inRequestLocation = @inRequestLocation", "INREQUESTLOCATION"},
};

} // namespace

bool clsLocation::LoadLocation(const std::string& LocationID, db::Connection& connection)
{
    // Marker for sharedClassError: 1 while opening, 2 while testing for a row, 3 while copying it.
    int line = 1;
    try {
        const std::string statement = app::state().ClientName == "TOLMI"
            ? "sp_Inv_LoadLocationWithDivision '" + app::sqlText(LocationID) + "'"
            : "SELECT * FROM tbInvLocation WHERE LocationID =  '" + app::sqlText(LocationID) + "'";
        db::Recordset row = connection.open(statement);
        line = 2;
        // reset assigns a fresh object, so the private fields from the row are cleared as well.
        if (row.recordCount() == 0) {
            reset();
            return false;
        }
        line = 3;
        row.moveFirst();
        loadRow(row);
        return true;
    } catch (const std::exception& error) {
        throw app::sharedClassError(error, kSource + "LoadLocation", line);
    }
}

// Columns are matched case-insensitively; unknown columns are skipped, and a property whose column
// the row lacks keeps the value it had.
void clsLocation::loadRow(const db::Recordset& row)
{
    for (std::size_t i = 0; i < row.fieldCount(); ++i) {
        const std::string name = upperCase(row.column(i).name);
        const db::Value& value = row.field(i);
        const auto text = [&] { return value.toText(); };
        // A null flag reads as False.
        const auto flag = [&] { return !value.isNull() && value.toBool(); };
        // A null number reads as 0.
        const auto number = [&] { return value.isNull() ? 0.0 : value.toDouble(); };
        // Each branch matches one column name; adding a column means a new branch here and, if
        // written, entries in the batch pieces and parameters.
        if (name == "LOCATIONID")
            Code = text();
        else if (name == "LOCATION")
            Description = text();
        else if (name == "RRPREFIX")
            RRPrefix = text();
        else if (name == "POPREFIX")
            POPrefix = text();
        else if (name == "DIVISIONID")
            DivID = text();
        else if (name == "DIVISIONNAME")
            DivName = text();
        else if (name == "WDPREFIX")
            WDPrefix = text();
        else if (name == "PRPREFIX")
            m_PRPrefix = text();
        else if (name == "RESPCODE")
            m_RespCode = text();
        else if (name == "RESPACRONYM")
            m_RespAcronym = text();
        else if (name == "SECTIONHEADID")
            m_SectionHeadID = text();
        else if (name == "SECTIONID")
            m_SectionID = text();
        else if (name == "STATUS")
            Status = value.isNull() ? "A" : text();
        else if (name == "ISWAREHOUSE")
            IsWareHouse = !(value.isNull() || value.toBool());
        else if (name == "ISDISPENSINGAREA")
            IsDispensingArea = !(value.isNull() || value.toBool());
        else if (name == "ALLOWORDER")
            AllowedForPO = flag();
        else if (name == "EXCLUDEPRICEUPDATE")
            ExcludePriceUpdate = flag();
        else if (name == "ISBRANCH")
            Branch = flag();
        else if (name == "ISPHARMAPRICE")
            m_isPharmaPrice = flag();
        else if (name == "USELISTCOST")
            UseListCost = flag();
        else if (name == "ISPHARMACEUTICAL")
            isPharmaceutical = flag();
        else if (name == "ISVATABLE")
            isVATABLE = flag();
        else if (name == "INREQUESTLOCATION")
            InRequestLocation = flag();
        else if (name == "MARKUP")
            MarkUp = number();
        else if (name == "CEILINGDAYS")
            CeilingDays = number();
        else if (name == "FLOORDAYS")
            FloorDays = number();
        else if (name == "LTDAY")
            LTDays = number();
    }
}

bool clsLocation::Update(db::Connection& connection)
{
    int line = 1;
    try {
        // The row's presence, not its contents, decides insert or update; the test runs on the
        // Code the caller set.
        const bool isNew
            = connection.open("SELECT * FROM tbInvLocation WHERE LocationID = '" + app::sqlText(Code) + "'")
                  .recordCount()
            == 0;
        if (isNew) {
            line = 2;
            // Every LocationID must convert to an integer for this to run. On an empty table MAX
            // is null and the code falls back to "1".
            db::Recordset next = connection.open("SELECT CONVERT(VARCHAR(10), MAX(CONVERT(INTEGER, LocationID)) + 1) "
                                                 "AS NewLocationID FROM tbInvLocation");
            Code = "1";
            if (next.recordCount() > 0) {
                next.moveFirst();
                Code = db::NzValue(next.field("NewLocationID"), "1").toText();
            }
            // The code column holds four characters; a longer code would be cut to an existing one.
            if (Code.size() > kLocationIDWidth)
                throw db::Error(0, kSource + "Update",
                    "No new location can be added: every location code of at most " + std::to_string(kLocationIDWidth)
                        + " digits is taken.");
        }
        line = 3;
        // The insert uses the new Code; an update matches on the existing one.
        RunUpdate(isNew, connection);
        return true;
    } catch (const std::exception& error) {
        throw app::sharedClassError(error, kSource + "Update", line);
    }
}

void clsLocation::RunUpdate(bool IsNew, db::Connection& connection)
{
    int line = 1;
    try {
        // Column names as keys, upper-case as updateBatch expects; the ordinals themselves are not
        // used.
        std::map<std::string, int16_t> columns;
        modTools2::LoadColumnOrdinals(connection, "tbInvLocation", columns);
        line = 2;
        db::Command command(connection, updateBatch(IsNew, columns));
        // Parameters are moved out of the temporary list into the command in list order, which is
        // the order of the placeholders.
        for (db::Parameter& parameter : updateParameters())
            command.addParameter(std::move(parameter.name), parameter.type, parameter.size, std::move(parameter.value));
        line = 3;
        command.execute();
    } catch (const std::exception& error) {
        throw app::sharedClassError(error, kSource + "RunUpdate", line);
    }
}

std::string clsLocation::updateBatch(bool isNew, const std::map<std::string, int16_t>& columns)
{
    const auto written = [&](const OptionalColumn& column) {
        // An empty requiredColumn means the column is written on every schema.
        return *column.requiredColumn == '\0' || columns.count(column.requiredColumn) > 0;
    };
    std::string batch = std::string(kDeclarations) + kAssignments;
    // The insert names the ten fixed columns, then the optional ones present, and takes its values
    // from the variables set above.
    if (isNew) {
        batch += " INSERT INTO tbInvLocation (   LocationId   ,Location   ,Status   ,IsWareHouse   ,isDispensingArea"
                 "   ,AllowOrder   ,RRPrefix   ,POPrefix   ,MarkUp   ,ExcludePriceUpdate";
        for (const OptionalColumn& column : kOptionalColumns)
            if (written(column))
                batch += column.insertName;
        batch += "   ) SELECT @LocationId   ,@Location   ,@Status   ,@IsWareHouse   ,@isDispensingArea   ,@AllowOrder"
                 "   ,@RRPrefix   ,@POPrefix   ,@MarkUp   ,@ExcludePriceUpdate";
        for (const OptionalColumn& column : kOptionalColumns)
            if (written(column))
                batch += column.variable;
        return batch;
    }
    // The update never changes LocationID; it selects the row by it.
    batch += " UPDATE tbInvLocation SET Location = @Location   ,STATUS = @STATUS   ,isWarehouse = @isWarehouse"
             "   ,isDispensingArea = @isDispensingArea   ,AllowOrder = @AllowOrder   ,RRPrefix = @RRPrefix"
             "   ,POPrefix = @POPrefix   ,MarkUp = @MarkUp   ,ExcludePriceUpdate = @ExcludePriceUpdate";
    for (const OptionalColumn& column : kOptionalColumns)
        if (written(column))
            batch += column.assignment;
    return batch + " WHERE LocationID = @LocationID";
}

// Text sizes match the widths declared for the variables in the batch.
std::vector<db::Parameter> clsLocation::updateParameters() const
{
    using db::ParameterType;
    // The kinds are stored negated (see the class comment).
    return {
        {"LocationID", ParameterType::Text, 4, Code},
        {"Location", ParameterType::Text, 50, Description},
        {"Status", ParameterType::Text, 1, Status},
        {"isWarehouse", ParameterType::Boolean, 0, !IsWareHouse},
        {"isDispensingArea", ParameterType::Boolean, 0, !IsDispensingArea},
        {"AllowOrder", ParameterType::Boolean, 0, AllowedForPO},
        {"RRPrefix", ParameterType::Text, 2, RRPrefix},
        {"POPrefix", ParameterType::Text, 2, POPrefix},
        {"MarkUp", ParameterType::Double, 0, MarkUp},
        {"ExcludePriceUpdate", ParameterType::Boolean, 0, ExcludePriceUpdate},
        {"CeilingDays", ParameterType::Double, 0, CeilingDays},
        {"FloorDays", ParameterType::Double, 0, FloorDays},
        {"LTDay", ParameterType::Double, 0, LTDays},
        {"DivisionID", ParameterType::Text, 4, DivID},
        {"WDPrefix", ParameterType::Text, 20, WDPrefix},
        {"isBranch", ParameterType::Boolean, 0, Branch},
        {"UseListCost", ParameterType::Boolean, 0, UseListCost},
        {"isPharmaceutical", ParameterType::Boolean, 0, isPharmaceutical},
        {"isVATABLE", ParameterType::Boolean, 0, isVATABLE},
        {"inRequestLocation", ParameterType::Boolean, 0, InRequestLocation},
    };
}
