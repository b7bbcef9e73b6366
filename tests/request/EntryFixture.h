#pragma once

#include "FixtureServer.h"
#include "RunningProgram.h"
#include "request/MainScreen.h"
#include "ui/DataCombo.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <string>

namespace requesttest {

/** A hospital with a central warehouse (20) and a ward (30) for user 1001, and items stocked at both. */
class EntryServer : public testing_support::FixtureServer {
public:
    EntryServer()
    {
        user("1001", "CRUZ", "ANA", "DEMO1234");
        location("20", "CENTRAL WAREHOUSE", true, false);
        location("30", "WARD A");
        assign("1001", "30");
        exec("INSERT INTO INVENTORY..tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'TAB')");
    }

    /** An item with its stock at the warehouse (on hand, blocked) and at the ward (the remaining plan, none when
     *  negative). */
    void item(const std::string& id, const std::string& name, double onHand, double listCost = 2.5, double damaged = 0,
        double plan = -1, int status = 0, const std::string& barCode = "")
    {
        exec("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, ItemDesc, UnitOfMeasureID, Packing, ListCost, "
             "AverageCost, PPMPCost, ItemStatus, BarCode, ForRetail, IsSeniorDiscounted) VALUES ('"
            + id + "', '" + name + "', 'TABLET', 1, 10, " + std::to_string(listCost) + ", "
            + std::to_string(listCost * 0.9) + ", NULL, " + std::to_string(status) + ", "
            + (barCode.empty() ? "NULL" : "'" + barCode + "'") + ", 1, 0)");
        stock(id, "20", onHand, damaged, "NULL");
        stock(id, "30", 5, 0, plan < 0 ? "NULL" : std::to_string(plan));
    }

    void kit(const std::string& kitId, const std::string& componentId, double qty)
    {
        exec("INSERT INTO INVENTORY..tbInvKit (KitItemID, ItemID, Qty) VALUES ('" + kitId + "', '" + componentId + "', "
            + std::to_string(qty) + ")");
    }

private:
    void stock(
        const std::string& id, const std::string& location, double onHand, double damaged, const std::string& plan)
    {
        exec("INSERT INTO INVENTORY..tbInvent (ItemID, LocationID, OnHand, DamagedQty, ReservedQty, PPMP, ItemStatus, "
             "AverageCost, MinStockLevel, MaxStockLevel, StartDate, EndDate, IsFloor, IsCeiling, Floor, Ceiling, "
             "IsADSStock, ADSStock) VALUES ('"
            + id + "', '" + location + "', " + std::to_string(onHand) + ", " + std::to_string(damaged) + ", 0, " + plan
            + ", 0, 2.25, 5, 20, '01/01/2024', '12/31/2024', 0, 0, 0, 0, 0, 0)");
    }
};

/** The controls of item entry, found by their names. */
struct EntryControls {
    explicit EntryControls(frmMain& form)
        : txtProdCode(find<QLineEdit>(form, "txtProdCode"))
        , txtProdName(find<QLineEdit>(form, "txtProdName"))
        , txtWithdraw(find<QLineEdit>(form, "txtWithdraw"))
        , txtUnitCost(find<QLineEdit>(form, "txtUnitCost"))
        , txtTotalCost(find<QLineEdit>(form, "txtTotalCost"))
        , txtOnhand(find<QLineEdit>(form, "txtOnhand"))
        , txtPPMP(find<QLineEdit>(form, "txtPPMP"))
        , txtLineCounter(find<QLineEdit>(form, "txtLineCounter"))
        , txtTotalCounter(find<QLineEdit>(form, "txtTotalCounter"))
        , txtEntry(find<QLineEdit>(form, "txtEntry"))
        , cmdCode(find<QPushButton>(form, "cmdCode"))
        , cmdOK(find<QPushButton>(form, "cmdOK"))
        , cmdAdd(find<QPushButton>(form, "cmdAdd"))
        , grdDetails(find<ui::FlexGrid>(form, "grdDetails"))
        , fgRO(find<ui::FlexGrid>(form, "fgRO"))
        , cboLocation(find<ui::DataCombo>(form, "cboLocation"))
        , cboTargetLocation(find<ui::DataCombo>(form, "cboTargetLocation"))
        , SSTab(find<QTabWidget>(form, "SSTab"))
    {
    }

    QLineEdit* txtProdCode;
    QLineEdit* txtProdName;
    QLineEdit* txtWithdraw;
    QLineEdit* txtUnitCost;
    QLineEdit* txtTotalCost;
    QLineEdit* txtOnhand;
    QLineEdit* txtPPMP;
    QLineEdit* txtLineCounter;
    QLineEdit* txtTotalCounter;
    QLineEdit* txtEntry;
    QPushButton* cmdCode;
    QPushButton* cmdOK;
    QPushButton* cmdAdd;
    ui::FlexGrid* grdDetails;
    ui::FlexGrid* fgRO;
    ui::DataCombo* cboLocation;
    ui::DataCombo* cboTargetLocation;
    QTabWidget* SSTab;

private:
    template <typename Control>
    static Control* find(frmMain& form, const char* name)
    {
        auto* found = form.findChild<Control*>(QLatin1String(name));
        if (!found)
            throw std::runtime_error(std::string("frmMain has no ") + name);
        return found;
    }
};

/** Starts the program as user 1001, opens the details tab of a new request of ward A from the warehouse, and makes
 *  the window active so that the focus can be read. */
inline frmMain& openRequest(RunningProgram& program, const QString& server)
{
    frmMain& form = program.start(server, "1001", "DEMO1234");
    const EntryControls c(form);
    form.mainScreen().ClearAll(); // as the new-request command starts
    c.SSTab->setCurrentIndex(1);
    c.cboTargetLocation->setEnabled(true);
    c.cboLocation->setEnabled(true);
    c.cboTargetLocation->setBoundText(QStringLiteral("30"));
    c.cboLocation->setBoundText(QStringLiteral("20"));
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        throw std::runtime_error("The main screen did not become active.");
    return form;
}

/** Types a code into the code box and presses the code button. */
inline void lookUp(frmMain& form, const QString& code)
{
    EntryControls(form).txtProdCode->setText(code);
    EntryControls(form).cmdCode->click();
}

/** Looks an item up, types the quantity, moves on to the unit cost and presses OK. */
inline void addLine(frmMain& form, const QString& code, const QString& quantity)
{
    lookUp(form, code);
    const EntryControls c(form);
    c.txtWithdraw->setText(quantity);
    c.txtUnitCost->setFocus(Qt::TabFocusReason);
    c.cmdOK->click();
}

} // namespace requesttest
