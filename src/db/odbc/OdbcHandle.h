#pragma once

// An owned ODBC handle, freed with SQLFreeHandle. Kept free of the ODBC headers (SQLHANDLE is a void pointer)
// so that including the connection does not bring their Windows-style type names along.
namespace db::odbc {

class OdbcHandle {
public:
    OdbcHandle() = default;
    /** Allocates a handle of this SQL_HANDLE_* type under the parent (none for an environment); throws Error. */
    OdbcHandle(short type, void* parent);
    ~OdbcHandle();

    OdbcHandle(OdbcHandle&& other) noexcept;
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    void* get() const { return m_handle; }
    short type() const { return m_type; }

private:
    void reset() noexcept;

    void* m_handle = nullptr;
    short m_type = 0;
};

} // namespace db::odbc
