/*
 * A dialog that lists the transfers with status 'F' bound for the user's locations, filtered by
 * the search text, and shows the lines of the selected one. The list grid has seven columns: a
 * leading column, then the query's six, with the last two (record number and target location id)
 * hidden but still read through currentCell. Acknowledging checks the header, asks for
 * confirmation and the piece choices, then hands everything to receiving::postTransfer. It then
 * reports the result and offers the MRIS report before closing the dialog. Each slot catches its
 * own errors and reports them through reportError.
 */
#include "receiving/frmAcknowledgement.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/SqlText.h"
#include "db/Recordset.h"
#include "db/SupportLog.h"
#include "printing/ReportRunner.h"
#include "receiving/Posting.h"
#include "ui/BusyPointer.h"
#include "ui/Prompter.h"
#include "ui_frmAcknowledgement.h"

using receiving::HeaderPosting;
using receiving::TagKind;

namespace {

const char* const kListFormat = "   |<MRIS #                |<Transaction Date    |<Source Location                    "
                                "         |<Target Location                             ";
const char* const kDetailsFormat = "    |<Code         |<Product Name                                             "
                                   "                                 |<UOM     |<Quantity";
// Grid columns: 1 TransNum, 2 TransDate, 5 RecordNumber, 6 targetlocationid. With 7 columns,
// currentRecord's Cols() - 2 is also 5.
constexpr int kTransNumCol = 1;
constexpr int kTransDateCol = 2;
constexpr int kRecordCol = 5;
constexpr int kTargetCol = 6;

// The same text is shown when the pre-check finds the transfer posted and when postTransfer
// reports AlreadyAcknowledged.
const QString kAlreadyAcknowledged = QStringLiteral("MRIS number already Acknowledged. Refreshing list...");

// Every statement of the screen, postTransfer's transaction among them, runs on this one inventory
// connection.
db::Connection& connection() { return app::InvConnection(); }

// The site handed to postTransfer is the application's ClientName, which it compares with "Q7XB".
receiving::Acknowledger acknowledger()
{
    return {app::state().CurrentUser->Employeecode(), app::state().ServerDate, app::state().ClientName};
}

} // namespace

frmAcknowledgement::frmAcknowledgement(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmAcknowledgement>())
    , m_list(std::make_unique<db::Recordset>())
    , m_details(std::make_unique<db::Recordset>())
{
    m_ui->setupUi(this);
    // Seven columns must be set before the format string, so the hidden record and target columns
    // exist.
    m_ui->grdMRIS->setCols(7);
    m_ui->grdMRIS->setFormatString(QString::fromLatin1(kListFormat));
    m_ui->grdDetails->setFormatString(QString::fromLatin1(kDetailsFormat));
    // Each change to the search text runs the list query again, and with it the details of its
    // first row.
    connect(m_ui->txtSearch, &QLineEdit::textChanged, this, &frmAcknowledgement::LoadMRISList);
    connect(m_ui->grdMRIS, &ui::FlexGrid::EnterCell, this, &frmAcknowledgement::LoadMRISDetails);
    connect(m_ui->cmdAcknowledge, &QPushButton::clicked, this, &frmAcknowledgement::cmdAcknowledge_Click);
    connect(m_ui->cmdPrint, &QPushButton::clicked, this, &frmAcknowledgement::cmdPrint_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmAcknowledgement::cmdCancel_Click);
    // The list is filled before the dialog is first shown.
    LoadMRISList();
}

frmAcknowledgement::~frmAcknowledgement() = default;

void frmAcknowledgement::LoadMRISList()
{
    try {
        std::string search = m_ui->txtSearch->text().toStdString();
        // Apostrophes are dropped because the text goes unescaped inside the quoted LIKE pattern.
        // % and _ still act as wildcards.
        std::erase(search, '\'');
        *m_list = connection().open(std::string(" select a.TransNum,a.TransDate,b.Location as [Source Location], ")
            + " c.Location as [Target Location],a.RecordNumber,a.targetlocationid  "
            + " from inventory..tbinvwithdrawheader a  "
            + " left join inventory..tbInvLocation b on a.locationid = b.locationid  "
            + " left join inventory..tbInvLocation c on a.TargetLocationId = c.LocationID  " + " where a.status = 'F'  "
            + " and a.targetlocationid in (select Locationid from inventory..tbinvuserlocation where userid = '"
            + app::sqlText(app::state().CurrentUser->Employeecode()) + "')  " + " and a.transnum like '%" + search
            + "%'" + " order by a.TransNum,a.TransDate  ");
        ui::FlexGrid& grid = *m_ui->grdMRIS;
        grid.setDataSource(*m_list);
        // Row 0 is the header, so row 1 is the first transfer and its lines are shown. An empty
        // list leaves the details grid with only its header row.
        if (m_list->recordCount() > 0) {
            grid.setRow(1);
            LoadMRISDetails();
        } else {
            m_ui->grdDetails->setRows(1);
        }
        // Reapplies the list's format string after binding the data.
        grid.setFormatString(grid.FormatString());
        // The last two columns, target location id and record number, are hidden with width 0 but
        // stay readable by currentCell.
        grid.setColWidth(grid.Cols() - 1, 0);
        grid.setColWidth(grid.Cols() - 2, 0);
        // Transfer numbers and dates are shown whole.
        for (int col : {kTransNumCol, kTransDateCol})
            grid.setColFitsTexts(col);
    } catch (const std::exception& error) {
        reportError("LoadMRISList", error);
    }
}

void frmAcknowledgement::LoadMRISDetails()
{
    // With no current row, currentRecord is "" and the query finds no lines, so the details grid
    // drops to its header row.
    try {
        *m_details
            = connection().open(std::string(" select a.ItemID, ISNULL(b.ItemName,'') + ' ' + ISNULL(b.ItemDesc,''), ")
                + " c.UnitOfMeasure , a.Quantity " + " from inventory..tbInvWithdrawDetails a "
                + " left join inventory..tbInvMaster b on a.itemid = b.itemid "
                + " left join inventory..tbInvUnitOfMeasure c on b.unitofmeasureid = c.unitofmeasureid "
                + " where  a.recordnumber = '" + app::sqlText(currentRecord()) + "' ");
        if (m_details->recordCount() > 0)
            m_ui->grdDetails->setDataSource(*m_details);
        else
            m_ui->grdDetails->setRows(1);
    } catch (const std::exception& error) {
        reportError("LoadMRISDetails", error);
    }
}

bool frmAcknowledgement::IsAcknowledged(const std::string& record)
{
    return receiving::IsAcknowledged(connection(), record);
}

HeaderPosting frmAcknowledgement::PostWithdrawal(const std::string& record, std::string& transferNumber)
{
    // The questions come before any posting: no transaction is open while a box waits.
    receiving::Pieces pieces;
    // && stops early: the question is asked only when the transfer has tagged lines of the kind.
    // Because hasTaggedLines also counts posted lines, the answer may post none.
    pieces.items = receiving::hasTaggedLines(connection(), TagKind::Item, record)
        && ui::Prompter::instance().message(
               QStringLiteral("Do you want to directly transfer the tagged item into pieces?"), ui::Icon::Exclamation,
               ui::Buttons::YesNo)
            == ui::Answer::Yes;
    pieces.kits = receiving::hasTaggedLines(connection(), TagKind::Kit, record)
        && ui::Prompter::instance().message(
               QStringLiteral("Do you want to directly transfer the tagged kit into pieces?"), ui::Icon::Exclamation,
               ui::Buttons::YesNo)
            == ui::Answer::Yes;

    receiving::PostedTransfer posted;
    {
        // The busy pointer covers only the posting and is restored before any message appears.
        ui::BusyPointer busy;
        posted = receiving::postTransfer(connection(), record, pieces, acknowledger());
    }
    // On any other result, transferNumber keeps the number as listed.
    if (posted.result != HeaderPosting::Posted)
        return posted.result;
    transferNumber = posted.transferNumber;
    // Told once the whole transfer is posted, for the tagged items and again for the kits, as each kind posted.
    for (std::size_t lines : {posted.itemLines, posted.kitLines})
        if (lines > 0)
            ui::Prompter::instance().message(QStringLiteral("Items transferred successfully!"));
    return posted.result;
}

void frmAcknowledgement::cmdAcknowledge_Click()
{
    try {
        const std::string record = currentRecord();
        // An empty list has no transfer to acknowledge.
        if (record.empty())
            return;
        // An early check so the user is not asked needlessly. postTransfer checks again inside its
        // transaction.
        if (IsAcknowledged(record)) {
            ui::Prompter::instance().message(kAlreadyAcknowledged, ui::Icon::Information);
            LoadMRISList();
            return;
        }
        std::string transferNumber = currentCell(kTransNumCol);
        if (ui::Prompter::instance().message(
                QStringLiteral("Acknowledge transfer?"), ui::Icon::Question, ui::Buttons::YesNo)
            == ui::Answer::Yes) {
            // A NotFound result, like answering No above, falls through to the print question and
            // closes the dialog.
            const HeaderPosting posted = PostWithdrawal(record, transferNumber);
            if (posted == HeaderPosting::AlreadyAcknowledged || posted == HeaderPosting::NotAuthorised) {
                ui::Prompter::instance().message(posted == HeaderPosting::AlreadyAcknowledged
                        ? kAlreadyAcknowledged
                        : QStringLiteral("User not Authorized for this Location."),
                    ui::Icon::Information);
                LoadMRISList();
                return;
            }
        }
        // Printed with the number just given to a "NEW" transfer, or as listed when nothing was posted.
        if (ui::Prompter::instance().message(QStringLiteral("Print MRIS report?"), ui::Icon::None, ui::Buttons::YesNo)
            == ui::Answer::Yes)
            PrintMRISReport(currentCell(kTargetCol), transferNumber, currentCell(kRecordCol));
        // The dialog closes after any path that reached the print question.
        accept();
    } catch (const std::exception& error) {
        reportError("cmdAcknowledge_Click", error);
        // The list is reloaded because a failure posted nothing and the transfer may have changed
        // meanwhile.
        LoadMRISList();
    }
}

void frmAcknowledgement::PrintMRISReport(
    const std::string& targetLocation, const std::string& transferNumber, const std::string& record)
{
    // The report gets the trimmed target location id, the transfer number and the record number,
    // in that order.
    printing::RunReport(printing::templatePath(QStringLiteral("\\rptMRISReport.rpt")),
        {QString::fromStdString(targetLocation).trimmed(), QString::fromStdString(transferNumber),
            QString::fromStdString(record)});
    printing::ShowReport(false, QStringLiteral("MRIS Report"));
}

void frmAcknowledgement::cmdPrint_Click()
{
    try {
        // An empty list has nothing to print.
        if (!currentRecord().empty())
            PrintMRISReport(currentCell(kTargetCol), currentCell(kTransNumCol), currentCell(kRecordCol));
    } catch (const std::exception& error) {
        reportError("cmdPrint_Click", error);
    }
}

void frmAcknowledgement::cmdCancel_Click() { reject(); }

std::string frmAcknowledgement::currentCell(int col) const
{
    const ui::FlexGrid& grid = *m_ui->grdMRIS;
    // Row 0, the header, or no row at all, and a column beyond the grid both give "".
    if (grid.Row() < 1 || col >= grid.Cols())
        return {};
    return grid.TextMatrix(grid.Row(), col).toStdString();
}

std::string frmAcknowledgement::currentRecord() const { return currentCell(m_ui->grdMRIS->Cols() - 2); }

// The default source_location is taken where reportError is called, so the logged line is the
// caller's.
void frmAcknowledgement::reportError(const char* procedure, const std::exception& error, std::source_location where)
{
    // The screen's own box says what failed and where; the program goes on, and a failure posted nothing. The log
    // keeps the statement that failed.
    const std::string description = app::errorDescription(error);
    db::logFailure(std::string("frmAcknowledgement.") + procedure, static_cast<int>(where.line()), description, error);
    ui::Prompter::instance().message(QString::fromStdString(description)
            + QStringLiteral("\nin prjInventoryRequest.frmAcknowledgement.") + QString::fromLatin1(procedure),
        ui::Icon::Exclamation, ui::Buttons::Ok, QStringLiteral("Application Error"));
}
