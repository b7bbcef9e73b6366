/*
 * Runs SQL through ODBC. The constructor allocates the environment and connection handles, selects
 * ODBC 3 and connects with a UTF-8 client charset. Each doOpen, doExecute or doOpenResults call
 * builds a Statement that binds its parameters into buffers it owns, publishes its handle in
 * m_running so that interrupt() can cancel it from another thread, executes and walks every
 * result. Failed calls become an Error built from the handle's diagnostic records, and a
 * cancellation (HY008) becomes Interrupted. beginTrans turns autocommit off until commitTrans or
 * rollbackTrans turns it back on, and lockExclusive needs that open transaction.
 */
#include "db/odbc/OdbcConnection.h"

#include "core/Convert.h"
#include "db/Error.h"
#include "db/odbc/OdbcSupport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <string_view>
#include <utility>

namespace db {

namespace {

// Source name passed to every Error and Interrupted raised here.
constexpr const char* errorSource = "OdbcConnection";
// Some drivers report 0 as the native code; an Error never carries 0, which reads as "no error".
constexpr int32_t unknownNativeError = -1;

// ODBC prototypes take non-const SQLCHAR*; the string must stay alive and unchanged for the
// duration of the call.
SQLCHAR* sqlText(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

/** One diagnostic record of a handle, or nothing past the last one. */
struct DiagnosticRecord {
    // Five-character SQLSTATE, such as HY008.
    std::string state;
    int32_t nativeError = 0;
    std::string message;
};

// Reads one record into 512 bytes first. If the driver reports a longer message, it retries with
// exactly that length plus the terminator. A missing record or failed call gives nullopt.
std::optional<DiagnosticRecord> diagnosticRecord(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record)
{
    // SQLSTATE plus its terminating zero.
    std::array<SQLCHAR, SQL_SQLSTATE_SIZE + 1> state{};
    std::string message(512, '\0');
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(type, handle, record, state.data(), &native, sqlText(message),
        static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
        message.assign(static_cast<std::size_t>(length) + 1, '\0');
        rc = SQLGetDiagRec(type, handle, record, state.data(), &native, sqlText(message),
            static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc))
        return std::nullopt;
    // The length is clamped to the buffer minus its terminator in case the driver reports more
    // than it wrote.
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));
    return DiagnosticRecord{reinterpret_cast<const char*>(state.data()), native, std::move(message)};
}

/** The error a failed call left on its handle: all records joined, the first non-zero native code. */
Error diagnosticError(SQLSMALLINT type, SQLHANDLE handle, std::string_view operation)
{
    // whole keeps the driver's text, and stripped the same records passed through stripDriverTags;
    // both are given to the Error.
    std::string whole;
    std::string stripped;
    int32_t number = 0;
    // Records are numbered from 1, and the loop stops at the first one missing; a null handle
    // reads none.
    for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE; ++record) {
        const auto diagnostic = diagnosticRecord(type, handle, record);
        if (!diagnostic)
            break;
        if (!whole.empty()) {
            whole += '\n';
            stripped += '\n';
        }
        whole += diagnostic->message;
        stripped += odbc::stripDriverTags(diagnostic->message);
        // The first non-zero native code wins; later records only add text.
        if (number == 0)
            number = diagnostic->nativeError;
    }
    // Without any record, both texts name the failed operation.
    if (whole.empty())
        whole = stripped = std::string(operation) + " failed and the driver gave no message.";
    return Error(number != 0 ? number : unknownNativeError, errorSource, stripped, whole);
}

// Only SQL_ERROR and SQL_INVALID_HANDLE throw; other codes, such as SQL_SUCCESS_WITH_INFO and
// SQL_NO_DATA, return so that callers can test them.
SQLRETURN check(SQLRETURN rc, const odbc::OdbcHandle& handle, std::string_view operation)
{
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) {
        const auto first = diagnosticRecord(handle.type(), handle.get(), 1);
        // Only the first record's state is checked for cancellation.
        if (first && first->state == "HY008") // operation cancelled by interrupt()
            throw Interrupted(errorSource);
        throw diagnosticError(handle.type(), handle.get(), operation);
    }
    return rc;
}

/** Whether a failed call only means that the driver lacks the feature (optional feature, unknown attribute). */
bool isUnsupported(const odbc::OdbcHandle& handle)
{
    // Only the first record is checked: HYC00 or HY092 counts as unsupported.
    const auto diagnostic = diagnosticRecord(handle.type(), handle.get(), 1);
    return diagnostic && (diagnostic->state == "HYC00" || diagnostic->state == "HY092");
}

Error parameterError(std::size_t index, const Parameter& parameter, std::string_view reason)
{
    // Parameters are numbered from 1 in the message, with the parameter's name in parentheses.
    return Error(unknownNativeError, errorSource,
        "Parameter " + std::to_string(index + 1) + " (" + parameter.name + "): " + std::string(reason));
}

/** The memory a bound parameter points at; it must outlive the execution. */
struct ParameterBuffer {
    // text serves both Text and Currency parameters; the other fields hold one fixed-size value
    // each, and indicator is passed to the driver by address.
    std::string text;
    SQLBIGINT integer = 0;
    double number = 0;
    SQLCHAR bit = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    SQLLEN indicator = 0;
};

/** How one parameter is bound: C type, SQL type, size and where its value is. */
struct Binding {
    // Defaults describe text; fillParameter sets every field for each type it handles.
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
};

Binding textBinding(ParameterBuffer& buffer, SQLSMALLINT sqlType, SQLULEN columnSize, SQLSMALLINT digits)
{
    // The indicator is the byte length without terminator, and the buffer length includes it; data
    // points into buffer.text, which must not change until execution.
    buffer.indicator = static_cast<SQLLEN>(buffer.text.size());
    return {SQL_C_CHAR, sqlType, columnSize, digits, buffer.text.data(), static_cast<SQLLEN>(buffer.text.size() + 1)};
}

/** Fills the buffer from the parameter's value (converted to the declared type) and says how to bind it. */
Binding fillParameter(const Parameter& parameter, ParameterBuffer& buffer)
{
    // A null value leaves the buffer at its defaults (empty text, zeros); bind then sets the
    // indicator to SQL_NULL_DATA.
    const bool null = parameter.value.isNull();
    const Value& value = parameter.value;
    switch (parameter.type) {
    case ParameterType::Text: {
        if (!null)
            buffer.text = value.toText();
        // The declared size never cuts the text short: the whole value is sent.
        const auto size = std::max<SQLULEN>({static_cast<SQLULEN>(std::max(parameter.size, 0)), buffer.text.size(), 1});
        // Column size is the largest of the declared size (negative taken as 0), the text length
        // and 1. For example, size 10 with a 25-byte text gives 25, and an empty text gives 1.
        return textBinding(buffer, SQL_VARCHAR, size, 0);
    }
    case ParameterType::Boolean:
        buffer.bit = !null && value.toBool() ? 1 : 0;
        return {SQL_C_BIT, SQL_BIT, 1, 0, &buffer.bit, sizeof buffer.bit};
    case ParameterType::Integer:
        buffer.integer = null ? 0 : value.toInt();
        // A bigint takes 19 digits.
        return {SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &buffer.integer, sizeof buffer.integer};
    case ParameterType::Double:
        buffer.number = null ? 0.0 : value.toDouble();
        // A double is declared with 15 digits.
        return {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &buffer.number, sizeof buffer.number};
    case ParameterType::Currency:
        // Sent as decimal text so that the amount arrives exactly.
        if (!null)
            buffer.text = odbc::currencyText(value.toCurrency());
        // Bound as DECIMAL(19,4) text.
        return textBinding(buffer, SQL_DECIMAL, 19, 4);
    case ParameterType::DateTime:
        if (!null) {
            const core::DateTime d = value.toDateTime();
            // Milliseconds become the struct's nanosecond fraction, so 250 ms gives 250000000.
            buffer.timestamp = {static_cast<SQLSMALLINT>(d.year), static_cast<SQLUSMALLINT>(d.month),
                static_cast<SQLUSMALLINT>(d.day), static_cast<SQLUSMALLINT>(d.hour),
                static_cast<SQLUSMALLINT>(d.minute), static_cast<SQLUSMALLINT>(d.second),
                static_cast<SQLUINTEGER>(d.millisecond) * 1'000'000u};
        }
        // TIMESTAMP with precision 23 and scale 3, which carries milliseconds.
        return {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &buffer.timestamp, sizeof buffer.timestamp};
    }
    // Reached only by a type value that no case handles.
    throw Error(unknownNativeError, errorSource, "Unknown parameter type.");
}

/** A statement run on the connection, positioned on its first result; results are walked with nextResult. */
class Statement {
public:
    // All parameters are bound before the handle is published in m_running, so a binding failure
    // leaves nothing to clear.
    Statement(const odbc::OdbcHandle& connection, OdbcConnection::Running& running, const std::string& sql,
        const std::vector<Parameter>& parameters)
        : m_handle(SQL_HANDLE_STMT, connection.get())
        , m_buffers(parameters.size())
        , m_running(running)
    {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            bind(i, parameters[i]);
        {
            // The handle is published before SQLExecDirect, so interrupt() can cancel a statement
            // while it runs.
            std::lock_guard lock(m_running.lock);
            m_running.statement = m_handle.get();
        }
        // SQL_NO_DATA here is a searched update or delete that touched no rows: still a result with a count.
        try {
            check(SQLExecDirect(m_handle.get(), sqlText(sql), SQL_NTS), m_handle, "SQLExecDirect");
        } catch (...) {
            std::lock_guard lock(m_running.lock); // no destructor runs for a constructor that throws
            m_running.statement = nullptr;
            throw;
        }
    }

    ~Statement()
    {
        // The body runs before m_handle is destroyed, so interrupt() never sees a freed handle
        // through m_running.
        std::lock_guard lock(m_running.lock);
        m_running.statement = nullptr;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool hasResult() const { return m_hasResult; }

    void nextResult()
    {
        // SQL_NO_DATA means there are no more results, which ends the callers' loops.
        m_hasResult = check(SQLMoreResults(m_handle.get()), m_handle, "SQLMoreResults") != SQL_NO_DATA;
    }

    int columnCount() const
    {
        SQLSMALLINT count = 0;
        check(SQLNumResultCols(m_handle.get(), &count), m_handle, "SQLNumResultCols");
        return count;
    }

    /** Rows affected by the current result's statement; -1 when the driver does not know. */
    long rowCount() const
    {
        // Starts at -1 so that a driver that leaves it untouched reads as unknown.
        SQLLEN count = -1;
        check(SQLRowCount(m_handle.get(), &count), m_handle, "SQLRowCount");
        return static_cast<long>(count);
    }

    /** Reads the current result's rows to the end. */
    Recordset readAll(int columnCount) const;

private:
    // Conversion failures are reported with the parameter's number and name. The indicator is set
    // after filling: SQL_NULL_DATA overrides the text length for nulls.
    void bind(std::size_t index, const Parameter& parameter)
    {
        Binding binding;
        try {
            binding = fillParameter(parameter, m_buffers[index]);
        } catch (const core::ConversionError& error) {
            throw parameterError(index, parameter, error.what());
        }
        ParameterBuffer& buffer = m_buffers[index];
        if (parameter.value.isNull())
            buffer.indicator = SQL_NULL_DATA;
        else if (binding.cType != SQL_C_CHAR)
            buffer.indicator = 0; // fixed-length C types ignore it; some drivers still read it
        // Parameter numbers are 1-based; the indicator's address lies in m_buffers, which never
        // reallocates.
        check(SQLBindParameter(m_handle.get(), static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT, binding.cType,
                  binding.sqlType, binding.columnSize, binding.decimalDigits, binding.data, binding.bufferLength,
                  &buffer.indicator),
            m_handle, "SQLBindParameter");
    }

    Column describe(int column, odbc::Fetch& fetch) const;
    Value read(int column, odbc::Fetch fetch) const;
    Value readText(int column) const;
    Value readCurrency(int column) const;
    std::optional<core::DateTime> readTimestamp(int column) const;

    // One SQLGetData into a T of fixed size; a null column gives nullopt.
    template <typename T>
    std::optional<T> readFixed(int column, SQLSMALLINT cType) const
    {
        T value{};
        SQLLEN indicator = 0;
        check(SQLGetData(m_handle.get(), static_cast<SQLUSMALLINT>(column), cType, &value, sizeof value, &indicator),
            m_handle, "SQLGetData");
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        return value;
    }

    odbc::OdbcHandle m_handle;
    std::vector<ParameterBuffer> m_buffers; // sized once, so bound addresses stay put
    OdbcConnection::Running& m_running;
    bool m_hasResult = true;
};

// Describes one 1-based column: the name buffer grows once if the name is longer than 256 bytes.
// The fetch kind is returned through fetch, and the scale is given only for DECIMAL and NUMERIC,
// -1 otherwise.
Column Statement::describe(int column, odbc::Fetch& fetch) const
{
    std::string name(256, '\0');
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT dataType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    auto call = [&] {
        return check(SQLDescribeCol(m_handle.get(), static_cast<SQLUSMALLINT>(column), sqlText(name),
                         static_cast<SQLSMALLINT>(name.size()), &nameLength, &dataType, &size, &digits, &nullable),
            m_handle, "SQLDescribeCol");
    };
    call();
    if (nameLength >= static_cast<SQLSMALLINT>(name.size())) {
        name.assign(static_cast<std::size_t>(nameLength) + 1, '\0');
        call();
    }
    name.resize(static_cast<std::size_t>(nameLength));
    const odbc::ColumnKind kind = odbc::columnKind(dataType, digits);
    fetch = kind.fetch;
    const bool exact = dataType == SQL_DECIMAL || dataType == SQL_NUMERIC; // money arrives as decimal(19,4)
    return Column{std::move(name), kind.type, exact ? digits : -1};
}

Recordset Statement::readAll(int columnCount) const
{
    std::vector<Column> columns;
    // Each column's fetch kind is decided once by describe and then used for every row.
    std::vector<odbc::Fetch> fetches(static_cast<std::size_t>(columnCount));
    for (int i = 0; i < columnCount; ++i)
        columns.push_back(describe(i + 1, fetches[static_cast<std::size_t>(i)]));

    std::vector<Recordset::Row> rows;
    // Every row reads all its columns in order 1 to n, each through read.
    while (check(SQLFetch(m_handle.get()), m_handle, "SQLFetch") != SQL_NO_DATA) {
        Recordset::Row row;
        row.reserve(fetches.size());
        for (int i = 0; i < columnCount; ++i)
            row.push_back(read(i + 1, fetches[static_cast<std::size_t>(i)]));
        rows.push_back(std::move(row));
    }
    return Recordset(std::move(columns), std::move(rows));
}

Value Statement::read(int column, odbc::Fetch fetch) const
{
    switch (fetch) {
    case odbc::Fetch::Boolean:
        if (const auto bit = readFixed<SQLCHAR>(column, SQL_C_BIT))
            return Value(*bit != 0);
        return Value();
    case odbc::Fetch::Integer:
        if (const auto integer = readFixed<SQLBIGINT>(column, SQL_C_SBIGINT))
            return Value(static_cast<int64_t>(*integer));
        return Value();
    case odbc::Fetch::Double:
        if (const auto number = readFixed<double>(column, SQL_C_DOUBLE))
            return Value(*number);
        return Value();
    case odbc::Fetch::Currency:
        return readCurrency(column);
    case odbc::Fetch::DateTime:
        if (const auto dateTime = readTimestamp(column))
            return Value(*dateTime);
        return Value();
    // The date part is overwritten with 1900-01-01.
    case odbc::Fetch::Time:
        // A time of day alone sits on day zero, as SQL Server converts time to datetime.
        if (auto dateTime = readTimestamp(column)) {
            dateTime->year = 1900;
            dateTime->month = 1;
            dateTime->day = 1;
            return Value(*dateTime);
        }
        return Value();
    case odbc::Fetch::Text:
        break;
    }
    return readText(column);
}

Value Statement::readText(int column) const
{
    // Pieces of a long text come one buffer at a time; each piece but the last fills the buffer except for the
    // terminating zero. UTF-8 sequences split across pieces join up again in the string.
    std::array<char, 4096> piece{};
    std::string text;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = check(SQLGetData(m_handle.get(), static_cast<SQLUSMALLINT>(column), SQL_C_CHAR,
                                       piece.data(), static_cast<SQLLEN>(piece.size()), &indicator),
            m_handle, "SQLGetData");
        if (rc == SQL_NO_DATA)
            break;
        if (indicator == SQL_NULL_DATA)
            return Value();
        // A piece is partial when the driver cannot tell the total or the total does not fit with
        // its terminator. For example, 5000 bytes arrive as 4095 bytes, then a final piece of 905.
        const bool truncated = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(piece.size());
        text.append(piece.data(), truncated ? piece.size() - 1 : static_cast<std::size_t>(indicator));
        if (!truncated)
            break;
    }
    return Value(std::move(text));
}

Value Statement::readCurrency(int column) const
{
    // Read as text: binary floating point would blur the fourth decimal of large amounts.
    const Value text = readText(column);
    // A null column stays null.
    if (text.isNull())
        return text;
    const std::string& digits = *text.textIf();
    if (const auto amount = odbc::parseCurrency(digits))
        return Value(*amount);
    // Beyond a Currency's range (a DECIMAL(38,2) sum, say): the nearest double.
    double number = 0;
    // The whole text must parse as a double; trailing characters or an unreadable value throw
    // naming the column.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw Error(unknownNativeError, errorSource,
            "Column " + std::to_string(column) + " holds '" + digits + "', which is not a decimal number.");
    return Value(number);
}

std::optional<core::DateTime> Statement::readTimestamp(int column) const
{
    // The nanosecond fraction becomes milliseconds, truncating: 123456789 gives 123.
    const auto timestamp = readFixed<SQL_TIMESTAMP_STRUCT>(column, SQL_C_TYPE_TIMESTAMP);
    if (!timestamp)
        return std::nullopt;
    return core::DateTime{timestamp->year, timestamp->month, timestamp->day, timestamp->hour, timestamp->minute,
        timestamp->second, static_cast<int>(timestamp->fraction / 1'000'000u)};
}

// Names the handle whose diagnostics explain a failed allocation: the connection for a statement,
// the environment otherwise.
SQLSMALLINT parentType(short type) { return type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV; }

} // namespace

namespace odbc {

OdbcHandle::OdbcHandle(short type, void* parent)
    : m_type(type)
{
    // A null parent is passed as SQL_NULL_HANDLE, which is the case for the environment.
    const SQLRETURN rc = SQLAllocHandle(type, parent ? parent : SQL_NULL_HANDLE, &m_handle);
    if (SQL_SUCCEEDED(rc))
        return;
    // The handle is cleared so that reset frees nothing when allocation failed.
    m_handle = nullptr;
    if (!parent)
        throw Error(unknownNativeError, errorSource, "The ODBC driver manager could not allocate an environment.");
    throw diagnosticError(parentType(type), parent, "SQLAllocHandle");
}

OdbcHandle::~OdbcHandle() { reset(); }

// Moving leaves the source null, so only one owner ever frees the handle.
OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_type(other.m_type)
{
}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_type = other.m_type;
    }
    return *this;
}

void OdbcHandle::reset() noexcept
{
    // Freeing only fails for a handle still in use, which the owners rule out; a destructor cannot report it.
    if (m_handle)
        SQLFreeHandle(m_type, m_handle);
    m_handle = nullptr;
}

} // namespace odbc

// m_serverPart is read before the body moves connectionString away. ODBC requires the version
// attribute to be set on the environment before a connection handle is allocated from it.
OdbcConnection::OdbcConnection(std::string connectionString)
    : m_serverPart(odbc::connectionStringPart(connectionString, "Server"))
    , m_environment(SQL_HANDLE_ENV, nullptr)
{
    check(SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        m_environment, "SQLSetEnvAttr");
    m_connection = odbc::OdbcHandle(SQL_HANDLE_DBC, m_environment.get());
    const std::string withCharset = odbc::withUtf8ClientCharset(std::move(connectionString));
    check(SQLDriverConnect(
              m_connection.get(), nullptr, sqlText(withCharset), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
        m_connection, "SQLDriverConnect");
    // Set only after a successful connect, so the destructor disconnects only a connected handle.
    m_connected = true;
}

OdbcConnection::~OdbcConnection()
{
    // A destructor cannot report failures: an open transaction is rolled back as the server would on disconnect.
    if (m_inTransaction)
        SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_ROLLBACK);
    // The rollback runs before the disconnect, while the connection is still open.
    if (m_connected)
        SQLDisconnect(m_connection.get());
}

Recordset OdbcConnection::doOpen(const std::string& sql, const std::vector<Parameter>& parameters)
{
    // Returns the first result that has columns; later results are skipped by nextResult without
    // being read, and with none the Recordset is empty.
    Statement statement(m_connection, m_running, sql, parameters);
    std::optional<Recordset> first;
    // Later results are walked too, so that the whole batch runs and its errors surface.
    for (; statement.hasResult(); statement.nextResult()) {
        const int columns = statement.columnCount();
        if (!first && columns > 0)
            first = statement.readAll(columns);
    }
    return first ? *first : Recordset();
}

long OdbcConnection::doExecute(const std::string& sql, const std::vector<Parameter>& parameters)
{
    Statement statement(m_connection, m_running, sql, parameters);
    // The last non-negative count among the results without columns; -1 when no result reports
    // one.
    long rowsAffected = -1;
    for (; statement.hasResult(); statement.nextResult()) {
        if (statement.columnCount() > 0)
            continue;
        const long count = statement.rowCount();
        if (count >= 0)
            rowsAffected = count;
    }
    return rowsAffected;
}

std::vector<StatementResult> OdbcConnection::doOpenResults(const std::string& sql)
{
    // Each result becomes a recordset or a row count; a result with no columns and an unknown
    // count (-1) is dropped.
    Statement statement(m_connection, m_running, sql, {});
    std::vector<StatementResult> results;
    for (; statement.hasResult(); statement.nextResult()) {
        if (const int columns = statement.columnCount(); columns > 0)
            results.push_back({statement.readAll(columns)});
        else if (const long count = statement.rowCount(); count >= 0)
            results.push_back({{}, count});
    }
    return results;
}

void OdbcConnection::interrupt()
{
    // Takes the same lock Statement uses to publish and clear its handle, so only a published,
    // live handle is cancelled; with none, it does nothing.
    std::lock_guard lock(m_running.lock);
    if (m_running.statement)
        SQLCancel(m_running.statement);
}

void OdbcConnection::setAutoCommit(bool on)
{
    const auto mode = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    check(
        SQLSetConnectAttr(m_connection.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), SQL_IS_UINTEGER),
        m_connection, "SQLSetConnectAttr");
}

void OdbcConnection::beginTrans()
{
    if (m_inTransaction)
        throw Error(unknownNativeError, errorSource, "A transaction is already open; transactions do not nest.");
    // With autocommit off, the next statement starts the transaction implicitly.
    setAutoCommit(false);
    m_inTransaction = true;
}

void OdbcConnection::commitTrans()
{
    if (!m_inTransaction)
        throw Error(unknownNativeError, errorSource, "There is no open transaction to commit.");
    // If SQLEndTran throws, m_inTransaction stays true and autocommit stays off.
    check(SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_COMMIT), m_connection, "SQLEndTran");
    m_inTransaction = false;
    setAutoCommit(true);
}

void OdbcConnection::rollbackTrans()
{
    if (!m_inTransaction)
        throw Error(unknownNativeError, errorSource, "There is no open transaction to roll back.");
    check(SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_ROLLBACK), m_connection, "SQLEndTran");
    m_inTransaction = false;
    setAutoCommit(true);
}

void OdbcConnection::lockExclusive(const std::string& resource)
{
    if (!m_inTransaction)
        throw Error(unknownNativeError, errorSource, "An application lock needs an open transaction.");
    std::string name;
    // Single quotes are doubled for the N'...' literal, so a'b becomes a''b.
    for (char c : resource)
        name += c == '\'' ? std::string("''") : std::string(1, c);
    // Waits up to 30000 ms; the lock is owned by the transaction, so commit or rollback releases
    // it.
    const Recordset granted = open("DECLARE @Granted int; EXEC @Granted = sp_getapplock @Resource = N'" + name
        + "', @LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = 30000; SELECT @Granted AS Granted");
    // 0 granted at once, 1 after waiting; negative: timed out, cancelled, a deadlock victim or refused.
    if (granted.recordCount() == 0 || granted.at(0, 0).toInt() < 0)
        throw Error(unknownNativeError, errorSource, "The lock " + resource + " was not granted.");
}

// Uses the same grow-once buffer as diagnosticRecord. A driver that reports the attribute
// unsupported gets the remembered name.
std::string OdbcConnection::defaultDatabase() const
{
    std::string name(256, '\0');
    SQLINTEGER length = 0;
    auto call = [&] {
        return SQLGetConnectAttr(
            m_connection.get(), SQL_ATTR_CURRENT_CATALOG, sqlText(name), static_cast<SQLINTEGER>(name.size()), &length);
    };
    SQLRETURN rc = call();
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLINTEGER>(name.size())) {
        name.assign(static_cast<std::size_t>(length) + 1, '\0');
        rc = call();
    }
    if (rc == SQL_ERROR && isUnsupported(m_connection))
        return m_rememberedDatabase;
    check(rc, m_connection, "SQLGetConnectAttr");
    // A negative length counts as 0, and the result is clamped to the buffer minus its terminator.
    name.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLINTEGER>(length, 0)), name.size() - 1));
    // Drivers without catalogs (SQLite) answer with an empty name.
    return name.empty() ? m_rememberedDatabase : name;
}

void OdbcConnection::setDefaultDatabase(const std::string& database)
{
    const SQLRETURN rc = SQLSetConnectAttr(
        m_connection.get(), SQL_ATTR_CURRENT_CATALOG, sqlText(database), static_cast<SQLINTEGER>(database.size()));
    // A driver without catalogs may refuse the attribute or accept and ignore it; either way the name is kept.
    if (!(rc == SQL_ERROR && isUnsupported(m_connection)))
        check(rc, m_connection, "SQLSetConnectAttr");
    // The remembered name is kept even when the driver refused the attribute as unsupported.
    m_rememberedDatabase = database;
}

std::string OdbcConnection::serverName() const
{
    std::string name(256, '\0');
    SQLSMALLINT length = 0;
    // There is no retry for a longer name; the result is clamped to 255 bytes.
    const SQLRETURN rc
        = SQLGetInfo(m_connection.get(), SQL_SERVER_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()), &length);
    // Not knowing the name is no failure: the connection string still says which server was asked for.
    if (!SQL_SUCCEEDED(rc) || length <= 0)
        return m_serverPart;
    name.resize(std::min<std::size_t>(static_cast<std::size_t>(length), name.size() - 1));
    return name;
}

} // namespace db
