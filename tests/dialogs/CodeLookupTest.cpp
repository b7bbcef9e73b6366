/*
 * These tests drive frmLookup against a FakeConnection that answers statements by their text. Each
 * test logs in fresh, then sets the lookup type and search string, calls Load, and acts through
 * the grid, the buttons or the search box. It then checks app::state().LookupResult, the dialog
 * and the statements sent. The statements expected are a head, " Where <column> Like '<TEXT>%'"
 * and a tail, with the search text upper-cased. The tests use types 1, 2 and 3 for suppliers,
 * terms and units. init and cleanup reset the global app state around every test.
 */
#include "dialogs/frmLookup.h"

#include "FakeConnection.h"
#include "FakeLogin.h"
#include "LoggedIn.h"
#include "db/Error.h"
#include "dialogs/LookupScreens.h"
#include "ui/FlexGrid.h"
#include "ui/ModalRunner.h"
#include "ui/ScriptedPrompter.h"
#include "ui/SearchRunner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The fake matches statements by text, so the heads and tails keep frmLookup's spacing and case,
// doubled spaces included.
const std::string kSupplierHead
    = "Select DISTINCT SupplierName as Supplier,SupplierID As Code From INVENTORY..tbinvSupplier ";
const std::string kSupplierTail = " and  (not Status = 'I' or Status is null) ORDER by SupplierName";
const std::string kTermsHead
    = "Select DISTINCT Terms AS [Terms of Payment] , TermsID as Code From INVENTORY..tbinvTerms ";
const std::string kTermsTail = " and  (not Status = 'I' or Status is null) Order by Terms";
const std::string kUnitHead
    = "Select UnitOfMeasure As [Unit of Measure], UnitOfMeasureID as Code From INVENTORY..tbinvUnitOfMeasure ";
const std::string kUnitTail = " and ( Not Status = 'I' or Status is Null ) Order by UnitOfMeasure";

// These helpers find the dialog's children by object name. The buttons' names include an index,
// such as "cmdOptions(1)".
ui::FlexGrid& gridOf(QDialog& dialog) { return *dialog.findChild<ui::FlexGrid*>("grdLookup"); }
QLineEdit& searchOf(QDialog& dialog) { return *dialog.findChild<QLineEdit*>("txtSearch"); }
QPushButton& button(QDialog& dialog, const char* name) { return *dialog.findChild<QPushButton*>(name); }

// This builds a two-column Supplier/Code recordset with text codes. The terms test, by contrast,
// answers with the integer 3.
db::Recordset suppliers(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::vector<db::Recordset::Row> values;
    for (const auto& [name, code] : rows)
        values.push_back({db::Value(name), db::Value(code)});
    return testing_support::rows({"Supplier", "Code"}, values);
}

} // namespace

/** The code lookup against a fake connection: its statements by type, direct hits, picking and typing in the grid. */
class CodeLookupTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        app::resetState();
        auto connection = testing_support::loginServer();
        m_db = connection.get();
        QCOMPARE(testing_support::logInOn(std::move(connection)), QString());
        // Every test starts with 'M%' answered by two suppliers. Grid row 2 then holds MERCURY
        // DRUG, whose code 0012 the picking tests expect.
        m_db->answer(kSupplierHead + " Where SupplierName Like 'M%'" + kSupplierTail,
            suppliers({{"MEDISUPPLY", "0007"}, {"MERCURY DRUG", "0012"}}));
    }

    void cleanup() { app::resetState(); }

    void oneRowIsADirectHitWithItsCode()
    {
        m_db->answer(kTermsHead + " Where Terms Like 'COD%'" + kTermsTail,
            testing_support::rows({"Terms of Payment", "Code"}, {{"COD", 3}}));
        frmLookup lookup;
        // Type 2 is terms, and "cod" goes out as 'COD%'. A single row is a direct hit:
        // SearchString becomes its code "3", LookupResult stays null, and the title comes from the
        // first column's name.
        lookup.LookupType(2);
        lookup.SearchString("cod");
        lookup.Load();
        QVERIFY(lookup.DirectHit());
        QCOMPARE(lookup.SearchString(), std::string("3"));
        QCOMPARE(lookup.windowTitle(), QStringLiteral("Terms of Payment"));
        QCOMPARE(gridOf(lookup).ColWidth(0), 4200);
        QVERIFY(app::state().LookupResult.isNull());
    }

    void selectTakesTheCodeAndCloseLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        // Select and double-click both take row 2's code and hide the dialog. Close hides it too
        // but leaves LookupResult null, whose text is empty.
        QTest::newRow("Select button") << "cmdOptions(1)"
                                       << "0012";
        QTest::newRow("double-click") << "double-click"
                                      << "0012";
        QTest::newRow("Close button") << "cmdOptions(0)"
                                      << "";
    }

    void selectTakesTheCodeAndCloseLeavesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        frmLookup lookup;
        lookup.LookupType(1);
        lookup.SearchString("M");
        lookup.Load();
        QVERIFY(!lookup.DirectHit());
        lookup.show();
        gridOf(lookup).setRow(2);
        if (how == "double-click")
            emit gridOf(lookup).DblClick();
        else
            button(lookup, how.toLatin1().constData()).click();
        QVERIFY(!lookup.isVisible());
        QCOMPARE(QString::fromStdString(app::state().LookupResult.toText()), expected);
        QCOMPARE(app::state().LookupResult.isNull(), expected.isEmpty());
    }

    void typingInTheGridEditsTheSearchTextWithoutSearching()
    {
        frmLookup lookup;
        lookup.LookupType(1);
        lookup.SearchString("M");
        lookup.Load();
        // The statement count is taken after Load, so any search started by the keys below would
        // show up as extra statements.
        const std::size_t searches = m_db->statements().size();
        lookup.show();
        QApplication::setActiveWindow(&lookup);
        QVERIFY(QTest::qWaitForWindowActive(&lookup));
        gridOf(lookup).setFocus();
        // A printable key pressed in the grid moves focus to the search box. The box then holds
        // just "Q", with the cursor after it.
        QTest::keyClick(&gridOf(lookup), Qt::Key_Q);
        QCOMPARE(searchOf(lookup).text(), QStringLiteral("Q"));
        QVERIFY(searchOf(lookup).hasFocus());
        QCOMPARE(searchOf(lookup).cursorPosition(), 1);
        searchOf(lookup).setText("MED ");
        gridOf(lookup).setFocus();
        // For example, "MED " becomes "ME" after one Backspace in the grid, and the statement
        // count stays where it was.
        QTest::keyClick(&gridOf(lookup), Qt::Key_Backspace);
        QCOMPARE(searchOf(lookup).text(), QStringLiteral("ME"));
        QCOMPARE(m_db->statements().size(), searches);
    }

    void errorsOfLoadReachTheCallerAndOfASearchAreShown()
    {
        ui::ScopedScriptedPrompter prompter;
        // The failed statement makes Load throw db::Error out to the caller. The same failure in a
        // search started by cmdSearch_Click is shown through the prompter once SearchRunner
        // finishes, and the dialog stays open.
        m_db->fail(kUnitHead + " Where UnitOfMeasure Like 'X%'" + kUnitTail, "Invalid object name");
        frmLookup lookup;
        lookup.LookupType(3);
        lookup.SearchString("X");
        QVERIFY_THROWS_EXCEPTION(db::Error, lookup.Load());
        lookup.show();
        lookup.cmdSearch_Click();
        ui::SearchRunner::finishAll();
        QCOMPARE(prompter->shownTexts(), QStringList{"Invalid object name"});
        QVERIFY(lookup.isVisible());
    }

    void theRecordsPickThroughThisScreen()
    {
        // Once the lookup screens are installed, records::pickCode opens frmLookup through the
        // scripted modal runner. The queued script picks row 2 and presses Select, so "m" yields
        // 0012.
        dialogs::installLookupScreens();
        ui::ScopedScriptedModalRunner runner;
        runner->queue([](QDialog& dialog) {
            gridOf(dialog).setRow(2);
            button(dialog, "cmdOptions(1)").click();
        });
        QCOMPARE(records::pickCode(records::LookupType::Supplier, "m"), std::optional<std::string>("0012"));
        QCOMPARE(runner->shownDialogs(), QStringList{"frmLookup"});
        // Clearing the factory keeps later tests from opening this screen through pickCode.
        records::setCodeLookupFactory({});
    }

private:
    // This points at the connection moved into logInOn. It stays in the test to script answers and
    // failures and to read the statements sent.
    testing_support::FakeConnection* m_db = nullptr;
};

QTEST_MAIN(CodeLookupTest)
#include "CodeLookupTest.moc"
