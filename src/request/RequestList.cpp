#include "request/RequestList.h"

#include "app/AppState.h"
#include "app/SqlText.h"
#include "dialogs/NumberFormatDelegate.h"
#include "request/Controls.h"
#include "request/Handler.h"
#include "request/Verification.h"
#include "request/frmMain.h"
#include "ui_frmMain.h"

#include <QColor>
#include <QPalette>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <source_location>
#include <vector>

namespace request {

namespace {

const char* const kRequestTotals
    = ";WITH RequestTotal AS (SELECT CAST(SUM(UnitCost * Quantity) AS DECIMAL(16,4) ) AS TotalCost, DocumentNumber "
      "FROM INVENTORY..tbInvWithdrawRequest GROUP BY DocumentNumber) ";

// From seven days before the first of this month up to the first of the next.
const char* const kConsolidationWindow
    = "AND (A.TransDate >= DATEADD(D, -7, CAST(DATEADD(D, (DATEPART(D, GETDATE()) - 1) * -1, GETDATE()) AS DATE)) AND "
      "A.TransDate < DATEADD(month, 1, CAST(DATEADD(D, (DATEPART(D, GETDATE()) - 1) * -1, GETDATE()) AS DATE))) ";

const char* const kListFormat
    = "|<Doc #|Requesting Unit|Source Location|<Date|Total Cost|Requesting Person|TargetLocationID|UserID";

constexpr int kDocumentCol = 1;
constexpr int kDateCol = 4;
constexpr int kTotalCostCol = 5;
constexpr int kTargetLocationCol = 7;
constexpr int kUserCol = 8;
constexpr int kTzraPlainDocumentCol = 9;
const QColor kReturnColour(0xFF, 0xC0, 0xFF);

std::string userLocations()
{
    return "WHERE A.TargetLocationID IN ( SELECT LocationID FROM INVENTORY..tbInvUserLocation WHERE UserID = '"
        + app::sqlText(app::state().CurrentUser->Employeecode()) + "') ";
}

const char* isRequestColumn()
{
    return app::state().InvSwitches.Switch91() ? ", ISNULL(isRequest, 1) AS isRequest " : "";
}

} // namespace

RequestList::RequestList(::frmMain& form)
    : m_form(form)
{
    // Every total in one format, whatever digits the server sends.
    ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    grid.setItemDelegateForColumn(kTotalCostCol, new dialogs::NumberFormatDelegate("###,##0.0000", &grid));
    QObject::connect(&grid, &ui::FlexGrid::RowsFetched, &m_form, [this](int first, int last) {
        if (app::state().InvSwitches.Switch91())
            colourRows(first, last);
    });
    // Rows that fail to arrive as the grid scrolls are a failed list, reported as the list's other errors.
    QObject::connect(&grid, &ui::FlexGrid::FetchFailed, &m_form, [](const QString& description) {
        ui::ShowErrorAndEnd(description, QStringLiteral("frmMain"), QStringLiteral("loadList"),
            static_cast<int>(std::source_location::current().line()));
    });
}

QRadioButton& RequestList::optOptions(int index) const { return element<QRadioButton>(m_form, "optOptions", index); }

std::string RequestList::listStatement() const
{
    return app::state().ClientName == "Q7XB" ? requestOrderStatement() : withdrawalStatement();
}

std::string RequestList::withdrawalStatement() const
{
    const bool consolidation = optOptions(4).isChecked();
    const std::string table = consolidation ? "tbInvWithdrawRequestConsolidation" : "tbInvWithdrawRequest";
    std::string sql = kRequestTotals;
    if (app::state().ClientName == "TZRA")
        sql += "SELECT DISTINCT CASE WHEN A.isTOA = 1 THEN 'TOA-' + A.DocumentNumber ELSE 'RIS-' + A.DocumentNumber "
               "END AS DocumentNumber, B.Location, C.Location, A.TransDate, E.TotalCost, "
               "(D.LastName + ', ' + D.FirstName) AS [Requesting User], A.TargetLocationID, A.UserID, "
               "A.DocumentNumber ";
    else
        sql += "SELECT DISTINCT A.DocumentNumber, B.Location, C.Location, A.TransDate, E.TotalCost, "
               "(D.LastName + ', ' + D.FirstName) AS [Requesting User], A.TargetLocationID, A.UserID ";
    sql += isRequestColumn();
    sql += " FROM INVENTORY.." + table + " A "
        + "INNER JOIN INVENTORY..tbInvLocation B ON B.LocationID = A.TargetLocationID "
          "INNER JOIN INVENTORY..tbInvLocation C ON C.LocationID = A.LocationID "
          "INNER JOIN PASSWORD..tbPasswordMain D ON D.EmployeeID = A.UserID "
          "RIGHT JOIN RequestTotal E ON E.DocumentNumber = A.DocumentNumber "
        + userLocations();
    sql += statusFilter();
    sql += verificationFilter();
    sql += "AND A.DocumentNumber LIKE '" + app::sqlText(searchPattern()) + "' ";
    if (consolidation)
        sql += kConsolidationWindow;
    sql += app::state().ClientName == "DRUX" ? "ORDER BY TransDate DESC" : "ORDER BY TransDate";
    return sql;
}

std::string RequestList::statusFilter() const
{
    if (optOptions(0).isChecked())
        return "AND (A.Status = '' OR A.Status IS NULL) ";
    if (optOptions(1).isChecked())
        return "AND A.Status = 'P' ";
    if (optOptions(2).isChecked())
        return "AND A.Status = 'A' ";
    if (optOptions(3).isChecked())
        return "AND A.Status = 'C' ";
    return {};
}

// A request is verified when it names its verifier: an empty VerifiedBy counts as unverified in both lists, so no
// request shows in both.
std::string RequestList::verificationFilter() const
{
    return m_form.controls().chkVerified->isChecked() ? "AND A.VerifiedBy IS NOT NULL AND A.VerifiedBy <> '' "
                                                      : "AND (A.VerifiedBy = '' OR A.VerifiedBy IS NULL) ";
}

// No wildcard is added: the user types "%" or "_" where wanted.
std::string RequestList::searchPattern() const
{
    const QString typed = m_form.controls().txtSearch->text().trimmed();
    return typed.isEmpty() ? "%" : typed.toStdString();
}

// Request orders have no total; an empty Total Cost column keeps every value under its heading, and the requesting
// unit and user in the columns that the double-click and deletion read.
std::string RequestList::requestOrderStatement() const
{
    std::string sql = "SELECT DISTINCT A.DocumentNumber, B.Location, C.Location, A.TransDate, NULL AS TotalCost, "
                      "(D.LastName + ', ' + D.FirstName) AS [Requesting User], A.TargetLocationID, A.UserID ";
    sql += isRequestColumn();
    sql += " FROM INVENTORY..tbInvRequestOrder A "
           "LEFT JOIN INVENTORY..tbInvlocation B ON B.LocationID = A.TargetLocationID "
           "LEFT JOIN INVENTORY..tbInvLocation C ON C.LocationId = A.LocationID "
           "LEFT JOIN PASSWORD..tbPasswordMain D ON D.EmployeeID = A.UserID "
        + userLocations();
    if (optOptions(7).isChecked())
        sql += "AND (A.Status = '' OR A.Status IS NULL) ";
    else if (optOptions(6).isChecked())
        sql += "AND A.Status = 'P' ";
    sql += verificationFilter() + "ORDER BY TransDate";
    return sql;
}

ListedDocument RequestList::selectedDocument() const
{
    const ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    const int row = grid.Row();
    const int documentCol = app::state().ClientName == "TZRA" ? kTzraPlainDocumentCol : kDocumentCol;
    auto cell = [&](int col) {
        return row >= 1 && col < grid.Cols() ? grid.TextMatrix(row, col).toStdString() : std::string();
    };
    return {cell(documentCol), cell(kTargetLocationCol), cell(kUserCol)};
}

void RequestList::loadList()
{
    guarded("loadList", [&] {
        ui::FlexGrid& grid = *m_form.controls().grdRequestList;
        // The rows the last list left unread are not wanted; their open read would hold a handle of the connection.
        m_list.dropRest();
        m_list = app::InvConnection().openFetching(listStatement(), ui::FlexGrid::kFirstRows);
        if (m_list.recordCount() == 0) {
            grid.Clear();
            grid.setRows(2);
            grid.setRow(1);
        } else {
            grid.setDataSource(m_list);
        }
        loadGrid();
    });
}

void RequestList::loadGrid()
{
    guarded("loadGrid", [&] {
        ui::FlexGrid& grid = *m_form.controls().grdRequestList;
        grid.setRedraw(false);
        grid.setFormatString(QString::fromLatin1(kListFormat));
        const int widths[] = {250, 1200, 2500, 2500, 1050, app::state().InvSwitches.Switch118() ? 0 : 1500, 2000, 0, 0};
        for (int col = 0; col < 9; ++col)
            grid.setColWidth(col, widths[col]);
        // A date is shown whole: its column grows to its longest text.
        grid.growColToTexts(kDateCol);
        if (!app::state().InvSwitches.Switch91()) {
            if (grid.Cols() > 10) // only lists that wide have the column
                grid.setColWidth(10, 0);
            grid.setRedraw(true);
            return;
        }
        colourReturns();
        grid.setRedraw(true);
    });
}

void RequestList::colourReturns()
{
    ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    colourRows(1, grid.Rows() - 1);
    grid.setRow(1);
    for (int col = 1; col < grid.Cols(); ++col)
        grid.setCol(col);
}

// The last column tells a request from a return; a return's first cell is pink. Rows read as the grid scrolls are
// coloured as they arrive.
void RequestList::colourRows(int first, int last)
{
    ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    const QColor window = grid.palette().color(QPalette::Base);
    const int flagCol = grid.Cols() - 1;
    for (int row = first; row <= last; ++row) {
        const bool isReturn = grid.TextMatrix(row, flagCol) == QLatin1String("False");
        grid.setCellBackColor(row, 0, isReturn ? kReturnColour : window);
    }
}

void RequestList::optOptions_Click(int /*Index*/)
{
    guarded("optOptions_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        const bool requestOrders = element<QRadioButton>(m_form, "optRequestOrder", 1).isChecked();
        const bool verifiable
            = requestOrders ? optOptions(7).isChecked() : optOptions(0).isChecked() || optOptions(4).isChecked();
        if (verifiable) {
            c.chkVerified->setEnabled(true);
        } else if (requestOrders ? optOptions(6).isChecked() : true) {
            if (!requestOrders)
                c.cmdDeleteReq->setEnabled(!optOptions(2).isChecked());
            c.chkVerified->setEnabled(false);
            c.chkVerified->setChecked(true);
        }
        loadList();
    });
}

void RequestList::optRequestOrder_Click(int Index)
{
    guarded("optRequestOrder_Click", [&] {
        const bool requestOrders = Index == 1;
        for (int index : {0, 1, 2, 3})
            optOptions(index).setVisible(!requestOrders);
        for (int index : {7, 6})
            optOptions(index).setVisible(requestOrders);
        optOptions(requestOrders ? 7 : 0).setChecked(true);
    });
}

void RequestList::optConsumed_Click(int Index)
{
    if (Index == 0)
        loadList();
}

void RequestList::optConsumed_KeyPress(int /*Index*/, int KeyAscii)
{
    guarded("optConsumed_KeyPress", [&] {
        QPushButton* ok = m_form.controls().cmdOK;
        // After the form's own move to the next control, which Enter also asks for.
        if (KeyAscii == 13 && ok->isEnabled())
            QTimer::singleShot(0, ok, [ok] { ok->setFocus(); });
    });
}

void RequestList::txtSearch_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        loadList();
}

// The refresh must not move the user: the chosen document stays chosen by its number (its row may have moved, and
// a click just after must act on it, so the list is read on until it comes), the rows in view stay in view and the
// columns keep the widths the user set.
void RequestList::tmrRefresh_Timer()
{
    ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    const std::string document = selectedDocument().documentNumber;
    const int topRow = grid.TopRow();
    std::vector<int> widths;
    for (int col = 0; col < grid.Cols(); ++col)
        widths.push_back(grid.ColWidth(col));
    loadList();
    if (grid.Cols() == static_cast<int>(widths.size())) {
        for (int col = 0; col < grid.Cols(); ++col)
            grid.setColWidth(col, widths[static_cast<std::size_t>(col)]);
        grid.growColToTexts(kDateCol); // a longer date may have come
    }
    const int row = readOnTo(document);
    while (grid.Rows() <= topRow && grid.fetchRows()) { }
    if (topRow < grid.Rows())
        grid.setTopRow(topRow);
    if (row > 0)
        grid.setRow(row);
}

void RequestList::selectDocument(const std::string& document, int orElseRow)
{
    ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    int row = readOnTo(document);
    if (row == 0) {
        while (grid.Rows() <= orElseRow && grid.fetchRows()) { }
        row = std::min(orElseRow, grid.Rows() - 1);
    }
    if (row > 0)
        grid.setRow(row);
}

// The row of the document, reading the list on until it comes; 0 when the list does not hold it.
int RequestList::readOnTo(const std::string& document)
{
    ui::FlexGrid& grid = *m_form.controls().grdRequestList;
    const int documentCol = app::state().ClientName == "TZRA" ? kTzraPlainDocumentCol : kDocumentCol;
    if (document.empty() || documentCol >= grid.Cols())
        return 0;
    const QString number = QString::fromStdString(document);
    for (int row = 1; row < grid.Rows() || grid.fetchRows(); ++row) {
        if (grid.TextMatrix(row, documentCol) == number)
            return row;
    }
    return 0;
}

void RequestList::cmdList_Click()
{
    guarded("cmdList_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        if (c.SSTab->currentIndex() == 0)
            return;
        emit m_form.cancelCommand();
        if (c.SSTab->currentIndex() != 0)
            return; // the user stayed with the document
        // A verified list is read-only: it offers no editing and no deletion.
        const bool open = !c.chkVerified->isChecked();
        c.cmdEdit->setEnabled(open);
        c.cmdDeleteReq->setEnabled(open);
        c.cmdView->setEnabled(true);
    });
}

void RequestList::grdRequestList_DblClick()
{
    guarded("grdRequestList_DblClick", [&] {
        Ui::frmMain& c = m_form.controls();
        m_form.state().IsConsolidatedView = optOptions(4).isChecked();
        if (c.chkVerified->isChecked())
            return;
        const ListedDocument listed = selectedDocument();
        if (m_form.verification().CheckAuthority(
                app::state().CurrentUser->Employeecode(), listed.targetLocationId, listed.userId))
            emit m_form.editCommand();
    });
}

} // namespace request
