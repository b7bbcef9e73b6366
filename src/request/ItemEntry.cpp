/*
 * Drives the main screen's item entry. A code typed into txtProdCode is looked up, checked and
 * loaded into the entry fields, and OK turns those fields into a row of grdDetails or hands the
 * item to the request-order list. Lines that arrive another way, such as kit components or
 * procurement-plan picks, go through checkedLine, which uses the same document::checkLine verdict
 * and the same showVerdict boxes but moves no focus. The state flag IsItemLoaded is set when an
 * item's figures are shown and cleared whenever the entry is emptied or a look-up fails;
 * cmdCode_Click and offerPendingLine read it. The OK caption ("ADD TO LIST" or "UPDATE"), together
 * with the grid's selected row, decides whether OK appends a row or overwrites one.
 */
#include "request/ItemEntry.h"

#include "app/AppState.h"
#include "app/HospitalInfo.h"
#include "app/ItemBarcode.h"
#include "app/SqlText.h"
#include "core/Convert.h"
#include "dialogs/frmAPPItems.h"
#include "dialogs/frmKitEntry.h"
#include "records/clsItem.h"
#include "request/Controls.h"
#include "request/DetailLines.h"
#include "request/Handler.h"
#include "request/LocationHandlers.h"
#include "request/MainScreen.h"
#include "request/RequestOrders.h"
#include "request/document/EntryRules.h"
#include "request/document/ItemFigures.h"
#include "request/document/LineChecks.h"
#include "request/frmMain.h"
#include "ui/BusyPointer.h"
#include "ui/ModalRunner.h"
#include "ui/Prompter.h"
#include "ui_frmMain.h"

#include <QRadioButton>

namespace document = request::document;

namespace request {

namespace {

std::string text(const QLineEdit& box) { return box.text().toStdString(); }
QString qtext(const std::string& value) { return QString::fromStdString(value); }

// Focus moves only to a control that is both visible and enabled; otherwise the call does nothing.
void focusIfShown(QWidget& control)
{
    if (control.isVisible() && control.isEnabled())
        control.setFocus();
}

// Maps each document icon to its ui counterpart one to one; None falls out of the switch to
// ui::Icon::None.
ui::Icon uiIcon(document::Icon icon)
{
    switch (icon) {
    case document::Icon::Information:
        return ui::Icon::Information;
    case document::Icon::Exclamation:
        return ui::Icon::Exclamation;
    case document::Icon::Critical:
        return ui::Icon::Critical;
    case document::Icon::Question:
        return ui::Icon::Question;
    case document::Icon::None:
        break;
    }
    return ui::Icon::None;
}

// Shows a Notice's text, icon and title. The buttons default to Ok, so only questions pass YesNo,
// and the answer is returned for them.
ui::Answer show(const document::Notice& notice, ui::Buttons buttons = ui::Buttons::Ok)
{
    return ui::Prompter::instance().message(qtext(notice.text), uiIcon(notice.icon), buttons, qtext(notice.title));
}

} // namespace

ItemEntry::ItemEntry(::frmMain& form)
    : m_form(form)
{
}

// In request mode the source combo cboLocation issues the stock; otherwise the target combo does.
// Both give their bound key, not the shown text.
std::string ItemEntry::issuingLocation() const
{
    const Ui::frmMain& c = m_form.controls();
    return (m_form.state().RequestMode ? c.cboLocation : c.cboTargetLocation)->BoundText().toStdString();
}

void ItemEntry::cmdCode_Click()
{
    guarded("cmdCode_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        MainState& state = m_form.state();
        // The trimmed typed code is replaced by the item ID that GetItemIDByBarcode resolves, so a
        // bar code is searched as its item.
        c.txtProdCode->setText(qtext(modInventory::GetItemIDByBarcode(c.txtProdCode->text().trimmed().toStdString())));
        clsItem item;
        item.ActiveConnection(&app::InvConnection());
        // itemSearch picks, from the site, the mode and both combos, the location name and IDs the
        // search runs against.
        const document::ItemSearch search = document::itemSearch(app::state().ClientName, state.RequestMode,
            c.cboTargetLocation->BoundText().toStdString(), c.cboTargetLocation->Text().toStdString(),
            c.cboLocation->BoundText().toStdString());
        if (item.SearchItem(text(*c.txtProdCode), search.locationName, search.locationID, search.sourceLocationID)) {
            const document::FoundItemVerdict verdict
                = document::checkFoundItem(app::state().ClientName, app::state().AllowWDZeroOnHand,
                    {item.ItemStatus, item.OnHand, item.ItemMaster().ItemName, item.ItemMaster().ItemDesc});
            // An inactive item leaves nothing behind: after its box the code is emptied, the focus
            // goes back to it and no item counts as loaded.
            if (verdict.check == document::FoundItemCheck::Inactive) {
                show(verdict.notice);
                c.txtProdCode->clear();
                c.txtProdCode->setFocus();
                state.IsItemLoaded = false;
                return;
            }
            // Any other found item enables OK and puts its canonical ItemID in the code box. The
            // caption goes back to ADD TO LIST unless that ID is the selected line's own item
            // under UPDATE.
            c.cmdOK->setEnabled(true);
            c.txtProdCode->setText(qtext(item.ItemID));
            if (!changesSelectedLine())
                c.cmdOK->setText(QStringLiteral("ADD TO LIST"));
            // With no stock, OK stays enabled but the figures are not loaded. The return also
            // skips the PPMP and blocked-quantity look-ups below.
            if (verdict.check == document::FoundItemCheck::NoStock) {
                show(verdict.notice);
                focusIfShown(*c.txtProdCode);
                return;
            }
            offerItem(item);
        } else {
            // The unknown-code box appears only when the search found nothing. The source
            // location's text is named only when the search used a source ID.
            if (item.FoundNothing())
                show(document::unknownCodeNotice(text(*c.txtProdCode), c.cboTargetLocation->Text().toStdString(),
                    search.sourceLocationID.empty() ? std::string() : c.cboLocation->Text().toStdString()));
            clearItem();
            c.cmdOK->setText(QStringLiteral("ADD TO LIST"));
            c.txtProdCode->setFocus();
            state.IsItemLoaded = false;
        }
        // Site Q7XB also shows the plan allocation. getBlockedQty checks its own site, so it is
        // called for every site.
        if (app::state().ClientName == "Q7XB" && !c.txtProdCode->text().trimmed().isEmpty())
            getPPMP(c.txtProdCode->text());
        getBlockedQty();
        if (state.IsItemLoaded)
            focusToReplace(*c.txtWithdraw);
    });
}

// A found item goes into the entry fields, or a kit into its components when the user wants them. A kit is not
// entered as an item: without components to add, the entry is emptied and nothing is left to write.
void ItemEntry::offerItem(clsItem& item)
{
    Ui::frmMain& c = m_form.controls();
    // Cancel only gives txtWithdraw_Validate its out-parameter; its value is not read here.
    bool Cancel = false;
    if (document::isKit(app::InvConnection(), item.ItemID)) {
        const ui::Answer answer = ui::Prompter::instance().message(
            QStringLiteral("Item is a Kit. Do you want to add items located in the Kit?"), ui::Icon::Question,
            ui::Buttons::YesNo, ui::kApplicationTitle);
        // No skips expandKit through the short circuit. Yes with no component added empties the
        // entry just like No.
        if (answer != ui::Answer::Yes || !expandKit(item.ItemID)) {
            m_form.mainScreen().clearEntry();
            c.cmdOK->setEnabled(false);
            c.cmdOK->setText(QStringLiteral("ADD TO LIST"));
            m_form.state().IsItemLoaded = false;
            focusIfShown(*c.txtProdCode);
            return;
        }
        // After an expansion, the first component has been loaded by loadToText, so its quantity
        // is validated instead of the kit's.
        txtWithdraw_Validate(Cancel);
        return;
    }
    showFigures(item);
    // An ordinary item gets its figures, the unit cost the document layer offers, and chkAdS
    // ticked only for ADS stock; showFigures has already shown or hidden it.
    c.txtUnitCost->setText(qtext(document::offeredUnitCost(item)));
    if (item.IsADSStock)
        c.chkAdS->setChecked(true);
    m_form.state().IsItemLoaded = true;
    // Normalises whatever quantity stands in txtWithdraw and recomputes the total through
    // ShowTotal.
    txtWithdraw_Validate(Cancel);
}

void ItemEntry::showFigures(clsItem& item)
{
    Ui::frmMain& c = m_form.controls();
    clsItemMaster& master = item.ItemMaster();
    // An empty line has no name, not a lone blank.
    c.txtProdName->setText(master.ItemID.empty()
            ? QString()
            : QString::fromStdString(master.ItemName).trimmed() + u' ' + qtext(master.ItemDesc));
    c.txtListCost->setText(qtext(core::numberText(master.ListCost.toDouble())));
    c.txtPacking->setText(QString::number(master.Packing));
    c.txtOnhand->setText(qtext(core::numberText(item.OnHand)));
    // The average cost is shown to four decimals, unlike the other figures, which use numberText.
    c.txtAverageCost->setText(qtext(core::formatNumber(item.AverageCost.toDouble(), "########0.0000")));
    c.txtUOM->setText(qtext(item.UOMDescription));
    c.txtMax->setText(qtext(core::numberText(item.MaxStock)));
    c.txtMin->setText(qtext(core::numberText(item.MinimumStockLevel)));
    // The ADS box and label are shown only for ADS stock. The label's text is set only then, so a
    // hidden label keeps its earlier text.
    c.chkAdS->setVisible(item.IsADSStock);
    c.lblADSStock->setVisible(item.IsADSStock);
    if (item.IsADSStock)
        c.lblADSStock->setText(qtext(core::numberText(item.ADSStock)));
}

// The kit's components (all of them, or the one the user selected) become lines after those already entered, each
// through the checks of OK, with the cost the kit gives it; a component already on the request is not entered twice.
// Whether a line was added; the first one added is shown in the entry fields.
bool ItemEntry::expandKit(const std::string& kitCode)
{
    // The kit dialog is loaded with the kit code and run modally. Afterwards its AllItems and
    // ItemID tell whether all components or the single chosen one are wanted.
    frmKitEntry kit;
    kit.ItemID(kitCode);
    kit.Form_Load();
    ui::ModalRunner::instance().run(kit);
    // The code box holds the found ItemID, which cmdCode_Click wrote before offerItem ran.
    const std::string code = m_form.controls().txtProdCode->text().trimmed().toStdString();
    // The stored procedure is chosen by the dialog's answer, and each value is quoted through
    // app::sqlText.
    db::Recordset parts
        = app::InvConnection().open(kit.AllItems() ? "Inventory..sp_Inv_KitofItems '" + app::sqlText(code) + "'"
                                                   : "Inventory..sp_Inv_KitofItems_PerItem '" + app::sqlText(code)
                    + "', '" + app::sqlText(kit.ItemID()) + "'");
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    // 0 marks that no component has been appended yet. unused only receives CheckItemInGrid's row
    // and is never read.
    int first = 0;
    int unused = 0;
    for (parts.moveFirst(); !parts.eof(); parts.moveNext()) {
        const auto field = [&](const char* name) { return parts.field(name).toText(); };
        // A component already on the grid is skipped silently, without a box.
        if (CheckItemInGrid(grid, qtext(field("ItemID")), 0, unused))
            continue;
        document::RequestLine component;
        component.itemId = field("ItemID");
        component.description = field("ItemName");
        component.quantity = field("Qty");
        component.unitCost = field("UnitCost");
        component.forRetail = field("RetailType");
        // With newLine true, checkedLine shows its own boxes. Refused components, and ones sent to
        // the request-order list, add no row.
        if (const auto line = checkedLine(component, true)) {
            const int row = m_form.detailLines().appendLine(*line);
            if (first == 0)
                first = row;
        }
    }
    // With nothing added, false makes offerItem empty the entry.
    if (first == 0)
        return false;
    // The first appended row is selected and loaded into the entry fields, so the user sees what
    // was added.
    grid.setRow(first);
    grid.setCol(1);
    loadToText(false);
    return true;
}

void ItemEntry::cmdOK_Click()
{
    guarded("cmdOK_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        // The LineEntry is built from the fields' raw text; every rule is applied by
        // document::checkLine.
        document::LineEntry entry;
        entry.site = app::state().ClientName;
        entry.allowWDZeroOnHand = app::state().AllowWDZeroOnHand;
        // addMode is true unless OK would overwrite the selected line's own item.
        entry.addMode = !changesSelectedLine();
        entry.itemCode = text(*c.txtProdCode);
        entry.quantity = text(*c.txtWithdraw);
        entry.unitCost = text(*c.txtUnitCost);
        entry.onHand = text(*c.txtOnhand);
        entry.ppmp = text(*c.txtPPMP);
        entry.blockedQty = text(*c.txtBlockedQty);
        entry.enteredCodes = m_form.detailLines().enteredCodes();
        // Only site Q7XB fills the pending-request and request-order facts that the checks use.
        if (app::state().ClientName == "Q7XB") {
            entry.pendingRequest = checkCurrentRequest();
            entry.onRequestOrderList = m_form.requestOrders().CheckRO(c.txtProdCode->text());
        }
        entry.stockLimit = modInventory::GetPharmaSwitch("5");
        const document::LineVerdict verdict = document::checkLine(entry);
        // typed is true, so a refusal moves the focus to the field the verdict names.
        switch (showVerdict(verdict, true)) {
        case document::LineOutcome::Refused:
            // An item sent back to the code (entered already, no stock, no code) leaves nothing to write.
            if (verdict.focus == document::EntryField::ProdCode)
                clearItem();
            return;
        case document::LineOutcome::ToRequestOrder:
            // The item goes to the request-order list instead of the grid, and closeEntry still
            // runs afterwards.
            m_form.requestOrders().putToRequestOrder();
            break;
        case document::LineOutcome::Write:
            // Outside add mode the selected row is overwritten; otherwise the line goes to an
            // empty row.
            writeLine(!entry.addMode);
            break;
        }
        closeEntry();
    });
}

// The boxes of the checks in their order: the warnings, the question, the messages. A refusal of a typed line moves
// the focus to the field to mend; No to the question refuses the line.
document::LineOutcome ItemEntry::showVerdict(const document::LineVerdict& verdict, bool typed)
{
    Ui::frmMain& c = m_form.controls();
    for (const document::Notice& warning : verdict.warnings)
        show(warning);
    // The question is asked after all warnings. Any answer but Yes refuses the line, whatever
    // outcome the verdict held.
    if (verdict.question && show(*verdict.question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        if (typed)
            focusToReplace(*c.txtWithdraw);
        return document::LineOutcome::Refused;
    }
    for (const document::Notice& message : verdict.messages)
        show(message);
    // Only typed lines move the focus. checkedLine passes false, so kit and plan lines leave it
    // where it is.
    if (verdict.refused() && typed) {
        if (verdict.focus == document::EntryField::ProdCode)
            focusIfShown(*c.txtProdCode);
        else if (verdict.focus == document::EntryField::Withdraw)
            focusToReplace(*c.txtWithdraw);
        else if (verdict.focus == document::EntryField::UnitCost)
            focusToReplace(*c.txtUnitCost);
    }
    return verdict.outcome;
}

document::EntryPlace ItemEntry::entryPlace() const
{
    const Ui::frmMain& c = m_form.controls();
    // Both locations' bound keys and both document numbers go along, for the document layer's item
    // look-ups and checks.
    return {m_form.state().RequestMode, c.cboTargetLocation->BoundText().toStdString(),
        c.cboLocation->BoundText().toStdString(), text(*c.txtDocNum), text(*c.txtRODocNum)};
}

// The line is taken by value; the copy is corrected and returned only when it may be written.
std::optional<document::RequestLine> ItemEntry::checkedLine(document::RequestLine line, bool newLine)
{
    clsItem item;
    const document::EntryPlace place = entryPlace();
    // loadEnteredItem either fills item or returns the notice that says why the item cannot be
    // entered.
    if (const auto refusal = document::loadEnteredItem(app::InvConnection(), item, line.itemId, place)) {
        show(*refusal);
        return std::nullopt;
    }
    document::LineEntry entry = document::enteredLine(app::InvConnection(), place, item, line.quantity, line.unitCost);
    entry.addMode = newLine;
    entry.enteredCodes = m_form.detailLines().enteredCodes();
    if (app::state().ClientName == "Q7XB")
        entry.onRequestOrderList = m_form.requestOrders().CheckRO(qtext(item.ItemID));
    // The canonical ID, the normalised quantity, a total recomputed from quantity and unit cost,
    // and the on-hand are set before the checks, so the returned line carries them.
    line.itemId = item.ItemID;
    line.quantity = entry.quantity;
    line.totalCost = document::lineTotal(line.quantity, line.unitCost);
    line.onHand = entry.onHand;
    switch (showVerdict(document::checkLine(entry), false)) {
    case document::LineOutcome::Refused:
        return std::nullopt;
    case document::LineOutcome::ToRequestOrder:
        // The item goes to the request-order list with its ID, description and quantity. nullopt
        // keeps callers from also appending it.
        m_form.requestOrders().putToRequestOrder(qtext(line.itemId), qtext(line.description), qtext(line.quantity));
        return std::nullopt;
    case document::LineOutcome::Write:
        break;
    }
    return line;
}

// A line is changed only by its own item: with another code in the entry fields, OK adds a new line, checked as one,
// and the selected line stays as it was.
bool ItemEntry::changesSelectedLine() const
{
    const Ui::frmMain& c = m_form.controls();
    const ui::FlexGrid& grid = *c.grdDetails;
    const std::string selected = grid.TextMatrix(grid.Row(), 0).toStdString();
    // All three must hold. For example, with caption UPDATE, selected code A and typed code B, the
    // result is false and OK appends B.
    return c.cmdOK->text() == u"UPDATE" && !selected.empty() && document::sameItemCode(selected, text(*c.txtProdCode));
}

void ItemEntry::writeLine(bool changeSelected)
{
    Ui::frmMain& c = m_form.controls();
    ui::FlexGrid& grid = *c.grdDetails;
    // OK pressed by its shortcut leaves the quantity unvalidated: the line's total follows what is written.
    m_form.detailLines().ShowTotal();
    // The target is the selected row when changing; otherwise it is the detail lines' empty row.
    // Column 2 is never written here, and column 9 (lot) only under Switch91.
    const int row = changeSelected ? grid.Row() : m_form.detailLines().emptyLineRow();
    grid.setTextMatrix(row, 0, c.txtProdCode->text());
    grid.setTextMatrix(row, 1, c.txtProdName->text());
    grid.setTextMatrix(row, 3, c.txtWithdraw->text());
    grid.setTextMatrix(row, 4, c.txtUnitCost->text());
    grid.setTextMatrix(row, 5, c.txtTotalCost->text());
    // The type column holds Y when option 0 is ticked and N otherwise; loadToText reads it back
    // the same way.
    grid.setTextMatrix(row, 6, c.optConsumed_0_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    grid.setTextMatrix(row, 7, c.chkAdS->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    grid.setTextMatrix(row, 8, c.txtOnhand->text());
    if (app::state().InvSwitches.Switch91())
        grid.setTextMatrix(row, 9, c.txtLotNumber->text());
    // Filling the last row adds a new empty row, selects it, scrolls to it, loads its empty fields
    // and returns the focus to the code.
    if (row == grid.Rows() - 1) {
        grid.setRows(grid.Rows() + 1);
        grid.setRow(grid.Rows() - 1);
        scrollToRow(grid.Row());
        loadToText(false);
        focusIfShown(*c.txtProdCode);
    }
    // The selection always ends on the detail lines' last empty row, even when no row was added.
    grid.setRow(m_form.detailLines().lastEmptyLineRow());
}

// The item's fields emptied, the typed code kept to be mended, and OK disabled (after the clearing: a changed
// quantity enables it).
void ItemEntry::clearItem()
{
    Ui::frmMain& c = m_form.controls();
    // The code is saved before clearEntry and restored after it, so a wrong code can be mended
    // rather than retyped.
    const QString code = c.txtProdCode->text();
    m_form.mainScreen().clearEntry();
    c.txtProdCode->setText(code);
    c.cmdOK->setEnabled(false);
    m_form.state().IsItemLoaded = false;
}

// The selected line's own item in the entry fields with another quantity, unit cost or type than the line holds: a
// change typed but not yet written by UPDATE.
bool ItemEntry::selectedLineChanged() const
{
    const Ui::frmMain& c = m_form.controls();
    const ui::FlexGrid& grid = *c.grdDetails;
    const int row = grid.Row();
    // Both values are compared through fieldNumber, not as text.
    const auto differs = [&](const QLineEdit& box, int col) {
        return document::fieldNumber(text(box)) != document::fieldNumber(grid.TextMatrix(row, col).toStdString());
    };
    // The type counts only when the row stores one, and any stored value but N means option 0. For
    // example, stored Y with option 0 unticked gives true != false, so the line counts as changed.
    const QString type = grid.TextMatrix(row, 6);
    return differs(*c.txtWithdraw, 3) || differs(*c.txtUnitCost, 4)
        || (!type.isEmpty() && (type != u"N") != c.optConsumed_0_->isChecked());
}

QString unwrittenChangeQuestion(const QString& itemName)
{
    return QStringLiteral("The change to %1 is not on the list yet. Update the line before saving?").arg(itemName);
}

bool ItemEntry::offerPendingLine()
{
    // A quantity left in the grid's editor is offered first; false from that step stops the save.
    if (!m_form.detailLines().offerUnwrittenQuantity())
        return false;
    Ui::frmMain& c = m_form.controls();
    // Nothing is pending when no item is loaded, OK is disabled or the code is empty, so the save
    // goes on.
    if (!m_form.state().IsItemLoaded || !c.cmdOK->isEnabled() || c.txtProdCode->text().trimmed().isEmpty())
        return true;
    const bool changing = changesSelectedLine();
    // The selected line's own item with the same quantity, cost and type has nothing to write.
    if (changing && !selectedLineChanged())
        return true;
    const QString name = c.txtProdName->text().trimmed();
    const ui::Answer answer = ui::Prompter::instance().message(changing
            ? unwrittenChangeQuestion(name)
            : QStringLiteral("%1 is not on the list yet. Add it before saving?").arg(name),
        ui::Icon::Question, ui::Buttons::YesNoCancel, ui::kApplicationTitle);
    // No lets the save go on without the line; Cancel, or any other answer, stops it.
    if (answer == ui::Answer::No)
        return true;
    if (answer != ui::Answer::Yes)
        return false;
    cmdOK_Click();
    // A written line empties the entry fields; one the checks refused keeps its code there, and nothing is saved.
    return c.txtProdCode->text().isEmpty();
}

// The closing steps after a line was written or handed to the request-order list.
void ItemEntry::closeEntry()
{
    Ui::frmMain& c = m_form.controls();
    m_form.mainScreen().clearEntry();
    c.cmdOK->setEnabled(false); // after the clearing: a changed quantity enables it
    c.cmdOK->setText(QStringLiteral("ADD TO LIST"));
    m_form.detailLines().DisplayTotal();
    m_form.detailLines().DisplayLineNumber();
    // The location combos are disabled once a line has been written or handed on.
    m_form.locations().disableLocations();
    focusIfShown(*c.txtProdCode);
}

void ItemEntry::scrollToRow(int row)
{
    ui::FlexGrid& grid = *m_form.controls().grdDetails;
    // From row 8 on, the view shows the grid's last seven rows whatever row is passed. For
    // example, with 12 rows the top row becomes 5.
    if (row >= 8)
        grid.setTopRow(grid.Rows() - 7);
}

void ItemEntry::cmdAdd_Click()
{
    guarded("cmdAdd_Click", [&] {
        Ui::frmMain& c = m_form.controls();
        ui::FlexGrid& grid = *c.grdDetails;
        // Without Switch92 the last, empty row is selected and handled as a double-click on the
        // grid.
        if (!app::state().InvSwitches.Switch92()) {
            grid.setRow(grid.Rows() - 1);
            scrollToRow(grid.Row());
            m_form.detailLines().grdDetails_DblClick();
            focusIfShown(*c.txtProdCode);
        } else {
            // With Switch92 the plan picker is loaded with the source and target keys. Each picked
            // item not already on the grid goes through checkedLine as a new line.
            frmAPPItems picker;
            picker.Load(c.cboLocation->BoundText().toStdString(), c.cboTargetLocation->BoundText().toStdString());
            ui::ModalRunner::instance().run(picker);
            int unused = 0;
            for (const PlanItem& item : picker.picked()) {
                if (CheckItemInGrid(grid, qtext(item.itemID), 0, unused))
                    continue;
                document::RequestLine planned;
                planned.itemId = item.itemID;
                planned.description = item.itemName;
                planned.unitOfMeasure = item.unitOfMeasure;
                planned.quantity = core::numberText(item.quantity);
                planned.unitCost = core::numberText(item.unitCost);
                planned.forRetail = item.retail;
                if (const auto line = checkedLine(planned, true))
                    m_form.detailLines().appendLine(*line);
            }
            // Column 2 is selected before the grid's click handler runs.
            grid.setCol(2);
            m_form.detailLines().grdDetails_Click();
        }
        // The total is refreshed in both branches.
        m_form.detailLines().DisplayTotal();
    });
}

bool ItemEntry::CheckItemInGrid(const ui::FlexGrid& grid, const QString& code, int col, int& foundRow) const
{
    const std::string wanted = code.toStdString();
    // Rows start at 1 and empty cells are skipped, so an empty code never matches. foundRow is
    // left untouched when nothing matches.
    for (int row = 1; row < grid.Rows(); ++row) {
        const std::string cell = grid.TextMatrix(row, col).toStdString();
        if (!cell.empty() && document::sameItemCode(cell, wanted)) {
            foundRow = row;
            return true;
        }
    }
    return false;
}

bool ItemEntry::checkCurrentRequest()
{
    const Ui::frmMain& c = m_form.controls();
    return document::hasPendingRequest(app::InvConnection(), text(*c.txtProdCode),
        c.cboTargetLocation->BoundText().toStdString(), text(*c.txtDocNum), text(*c.txtRODocNum));
}

void ItemEntry::getPPMP(const QString& itemCode)
{
    // Runs in its own guarded block, so a failure is reported under getPPMP.
    guarded("getPPMP", [&] {
        Ui::frmMain& c = m_form.controls();
        c.txtPPMP->setText(qtext(document::ppmpAllocation(
            app::InvConnection(), c.cboTargetLocation->BoundText().toStdString(), itemCode.toStdString())));
    });
}

void ItemEntry::getBlockedQty()
{
    guarded("getBlockedQty", [&] {
        // The site check is made here, so callers need not repeat it.
        if (app::state().ClientName != "VOQ")
            return;
        Ui::frmMain& c = m_form.controls();
        c.txtBlockedQty->setText(qtext(document::blockedQuantity(app::InvConnection(),
            c.cboLocation->BoundText().toStdString(), c.txtProdCode->text().trimmed().toStdString())));
    });
}

double ItemEntry::getPPMPCost(const QString& itemCode)
{
    // cost stays 0 when the body throws and guarded returns.
    double cost = 0;
    guarded("getPPMPCost", [&] { cost = document::ppmpCost(app::InvConnection(), itemCode.toStdString()); });
    return cost;
}

void ItemEntry::loadToText(bool fromRequestOrders)
{
    guarded("loadToText", [&] {
        Ui::frmMain& c = m_form.controls();
        const ui::FlexGrid& grid = fromRequestOrders ? *c.fgRO : *c.grdDetails;
        const int row = grid.Row();
        // A filled row sets UPDATE. An empty request-order row sets ADD TO LIST, and an empty
        // grdDetails row keeps the current caption.
        const bool filled = !grid.TextMatrix(row, 0).isEmpty();
        if (filled)
            c.cmdOK->setText(QStringLiteral("UPDATE"));
        else if (fromRequestOrders)
            c.cmdOK->setText(QStringLiteral("ADD TO LIST"));
        c.txtProdCode->setText(grid.TextMatrix(row, 0));
        c.txtProdName->setText(grid.TextMatrix(row, 1));
        c.txtWithdraw->setText(grid.TextMatrix(row, 3));
        c.txtUnitCost->setText(grid.TextMatrix(row, 4));
        c.txtTotalCost->setText(grid.TextMatrix(row, 5));
        // Type, ADS, blocked quantity and lot come only from grdDetails; a row of fgRO supplies
        // only columns 0, 1, 3, 4 and 5.
        if (!fromRequestOrders) {
            if (app::state().ClientName == "Q7XB")
                getPPMP(grid.TextMatrix(row, 0));
            // A line's stored type is shown; the empty line leaves the type the user chose.
            if (!grid.TextMatrix(row, 6).isEmpty()) {
                const bool retail = grid.TextMatrix(row, 6) != u"N";
                c.optConsumed_0_->setChecked(retail);
                c.optConsumed_1_->setChecked(!retail);
            }
            // chkAdS is ticked only by Y, so an empty column clears it.
            c.chkAdS->setChecked(grid.TextMatrix(row, 7) == u"Y");
            if (app::state().ClientName == "VOQ")
                getBlockedQty();
            if (app::state().InvSwitches.Switch91())
                c.txtLotNumber->setText(grid.TextMatrix(row, 9));
        }
        // The figures are reloaded from the database for whatever code now stands in txtProdCode.
        loadProductInfo();
    });
}

void ItemEntry::loadProductInfo()
{
    guarded("loadProductInfo", [&] {
        Ui::frmMain& c = m_form.controls();
        // The busy pointer lasts until the lambda returns.
        ui::BusyPointer busy;
        clsItem item;
        item.ActiveConnection(&app::InvConnection());
        if (item.LoadItem(text(*c.txtProdCode), issuingLocation())) {
            showFigures(item);
            m_form.state().IsItemLoaded = true;
            return;
        }
        // A failed load empties the code and every figure field, quantity and cost included,
        // before the box appears; chkAdS and the lot are left as they were.
        for (QLineEdit* box : {c.txtProdCode, c.txtProdName, c.txtListCost, c.txtPacking, c.txtOnhand, c.txtAverageCost,
                 c.txtUnitCost, c.txtUOM, c.txtWithdraw, c.txtTotalCost})
            box->clear();
        m_form.state().IsItemLoaded = false;
        ui::Prompter::instance().message(
            QStringLiteral("Item not found."), ui::Icon::Information, ui::Buttons::Ok, ui::kApplicationTitle);
    });
}

void ItemEntry::txtWithdraw_Validate(bool& Cancel)
{
    guarded("txtWithdraw_Validate", [&] {
        Ui::frmMain& c = m_form.controls();
        // validQuantity gives either the normalised text or nothing; on nothing the field is left
        // as typed and the focus stays there.
        const std::optional<std::string> quantity = document::validQuantity(text(*c.txtWithdraw));
        if (!quantity) {
            ui::Prompter::instance().message(QStringLiteral("Invalid entry..."));
            Cancel = true;
            return;
        }
        // The normalised quantity is written back and the line's total is recomputed.
        c.txtWithdraw->setText(qtext(*quantity));
        m_form.detailLines().ShowTotal();
    });
}

void ItemEntry::txtUnitCost_Validate(bool& Cancel)
{
    guarded("txtUnitCost_Validate", [&] {
        Ui::frmMain& c = m_form.controls();
        const std::string typed = text(*c.txtUnitCost);
        const std::optional<std::string> cost = document::validUnitCost(typed);
        if (!cost) {
            ui::Prompter::instance().message(QStringLiteral("Invalid entry..."));
            Cancel = true;
            return;
        }
        // A typed cost is also copied into the average cost to four decimals; an empty one leaves
        // that field as it was.
        if (!typed.empty())
            c.txtAverageCost->setText(qtext(core::formatNumber(core::toNumber(typed), "#########0.0000")));
        c.txtUnitCost->setText(qtext(*cost));
        m_form.detailLines().ShowTotal();
    });
}

// KeyAscii 13 is Enter; the focus moves only when OK is enabled.
void ItemEntry::txtUnitCost_KeyPress(int KeyAscii)
{
    guarded("txtUnitCost_KeyPress", [&] {
        if (KeyAscii == 13 && m_form.controls().cmdOK->isEnabled())
            m_form.controls().cmdOK->setFocus();
    });
}

// Because any change enables OK, closeEntry and clearItem disable it only after clearing the
// fields.
void ItemEntry::txtWithdraw_Change()
{
    guarded("txtWithdraw_Change", [&] { m_form.controls().cmdOK->setEnabled(true); });
}

void ItemEntry::txtUnitCost_Change()
{
    guarded("txtUnitCost_Change", [&] { m_form.controls().cmdOK->setEnabled(true); });
}

} // namespace request
