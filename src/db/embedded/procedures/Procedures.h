#pragma once

#include "db/Recordset.h"
#include "db/Value.h"
#include "db/embedded/tsql/Catalog.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace db::embedded::procedures {

/** What a procedure runs on: the connection's SQLite handle, with the four databases attached under their names.
 *  Statements are SQLite SQL with `?` markers; a failing statement throws db::Error. */
class Context {
public:
    explicit Context(sqlite3* handle);

    sqlite3* handle() const { return m_handle; }

    /** Runs one query and returns all its rows; columns typed as ResultReader types them. */
    db::Recordset query(std::string_view sql, const std::vector<db::Value>& parameters = {}) const;

    /** Runs one INSERT, UPDATE or DELETE and returns the rows it changed. */
    long execute(std::string_view sql, const std::vector<db::Value>& parameters = {}) const;

    /** Runs body all-or-nothing: inside a caller's transaction under a savepoint, otherwise in its own
     *  transaction. A failure rolls back what body wrote and is thrown on. */
    void allOrNothing(const std::function<void()>& body) const;

private:
    void run(const char* sql) const;

    sqlite3* m_handle;
};

/** A stored procedure of the suite, written for the embedded server. */
struct Procedure {
    using Body = db::Recordset (*)(Context&, const std::vector<db::Value>&);

    std::string_view name;
    int minArguments;
    int maxArguments;
    Body body;
    std::string_view parameters; ///< "@Name type, …" as the catalog lists them
    std::string_view description; ///< what it does, as sp_helptext and INFORMATION_SCHEMA.ROUTINES say

    /** Runs the procedure with its positional arguments as the caller passed them. Returns its result, or an empty
     *  Recordset when it returns none. Throws db::Error for a wrong argument count or when the procedure fails. */
    db::Recordset call(Context& context, const std::vector<db::Value>& arguments) const;
};

/** The procedure of this name (any case, without database or schema prefix); null when there is none. */
const Procedure* findProcedure(std::string_view name);

/** Every procedure, for listings. */
const std::vector<Procedure>& allProcedures();

/** A scalar function of the suite, registered on the handle under its own name. */
struct ScalarFunction {
    std::string_view name;
    int argumentCount;
    db::ValueType resultType;
    std::string_view parameters; ///< "@Name type, …" as the catalog lists them
    std::string_view description;
};

/** Every scalar function, for listings. */
const std::vector<ScalarFunction>& allFunctions();

/** A system procedure of the server (sp_help and the like): it reads the catalog, answers in the default
 *  database, and may give several results. */
struct SystemProcedure {
    using Body = std::vector<db::Recordset> (*)(Context&, const std::vector<db::Value>&);

    std::string_view name;
    int minArguments;
    int maxArguments;
    Body body;
    std::string_view parameters;
    std::string_view description;

    /** Runs it, the argument count checked as Procedure::call checks it. */
    std::vector<db::Recordset> call(Context& context, const std::vector<db::Value>& arguments) const;
};

/** The system procedure of this name (any case, without prefix); null when there is none. */
const SystemProcedure* findSystemProcedure(std::string_view name);

/** The database the suite's procedures and functions belong to, as on SQL Server. */
constexpr std::string_view kRoutinesDatabase = "INVENTORY";

/** The procedures and functions of the suite as the catalog lists them (INFORMATION_SCHEMA.ROUTINES,
 *  sys.procedures …); the system procedures are not among them, as on SQL Server. */
std::vector<tsql::CatalogRoutine> routineCatalog();

/** The scalar function of this name (any case, without prefix); null when there is none. */
const ScalarFunction* findFunction(std::string_view name);

/** Registers the suite's scalar functions (fn_InvReq_GetPPMP, fn_inv_getExpiredQty) on a handle, so that they work
 *  inside any expression. Throws db::Error when SQLite refuses one. */
void registerFunctions(sqlite3* handle);

} // namespace db::embedded::procedures
